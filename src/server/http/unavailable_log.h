#pragma once

#include <chrono>
#include <mutex>
#include <string_view>

namespace tarvo {

/// Logs why requests fail for a cause that lasts, such as an unavailable database or a want of memory. While
/// it lasts, every request fails, so that a line for each would fill the log, and the disk with it, thousands
/// of times a second under load: the cause is logged at once, and after that once for each quiet time at
/// most, with the number of requests that failed meanwhile. Held by the routes, one for each cause; safe on
/// any thread.
class UnavailableLog {
 public:
  using Clock = std::chrono::steady_clock;

  explicit UnavailableLog(Clock::duration quietTime) : quietTime(quietTime) {}

  /// The failure of `operation` for `cause`, at `now`.
  void Note(std::string_view operation, std::string_view cause, Clock::time_point now = Clock::now());

 private:
  const Clock::duration quietTime;
  std::mutex mutex;
  bool hasLogged = false;
  Clock::time_point lastLine;
  int unlogged = 0;
};

}  // namespace tarvo
