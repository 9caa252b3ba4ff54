#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

/// A program started without a shell, and stopped when this object ends. Its standard input is a pipe that
/// closes when this process ends in any way, so a child that watches it is never left behind.
class ChildProcess {
 public:
  /// Its standard error is appended to `errorFile`, or shared with ours. Throws `std::system_error`.
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& errorFile = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  int Id() const { return id; }

  /// The next line of its output; nothing when that has ended or none comes in time. 0 seconds only looks.
  std::optional<std::string> ReadLine(double timeoutSeconds);
  void CloseInput();

  /// Each returns once it has ended, with its exit code, or 128 plus the signal that ended it.
  int Wait();
  /// Asks it to end, and kills it if it has not after a few seconds, or after `patience`.
  int Stop();
  int Stop(std::chrono::seconds patience);
  int Kill();

 private:
  bool Reap(bool block);

  int id = 0;
  int input = -1;
  int output = -1;
  std::string unread;
  std::optional<int> exitCode;
};

}  // namespace tarvo
