/*
 * Starts a program with pipes on its standard input and output, reads its output by lines and
 * collects its exit code. The constructor hands over the child's ends and keeps the other two. The
 * ways of ending it all go through Reap, which records the exit code once; after that no signal is
 * sent, because the system may give the id to another process.
 */
#include "base/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr auto STOP_PATIENCE = 10s;
constexpr auto STOP_POLL_INTERVAL = 2ms;
// A child ended by signal 9 is reported as 137, which is 128 + 9.
constexpr int SIGNAL_EXIT_BASE = 128;

/// Closes whichever ends are still its own.
struct Pipe {
  // Close-on-exec keeps the ends out of other programs started meanwhile. A value of -1 marks an
  // end that was given away.
  Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    Read = ends[0];
    Write = ends[1];
  }
  ~Pipe() {
    if (Read >= 0) close(Read);
    if (Write >= 0) close(Write);
  }

  int Read;
  int Write;
};

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& errorFile) {
  // The words point into the caller's strings, which outlive the spawn, and the list must end with
  // a null pointer.
  std::vector<char*> words = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments)
    words.push_back(const_cast<char*>(argument.c_str()));
  words.push_back(nullptr);

  Pipe toChild;
  Pipe fromChild;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates made by dup2 lose the close-on-exec flag, so they survive into the program.
  posix_spawn_file_actions_adddup2(&actions, toChild.Read, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild.Write, STDOUT_FILENO);
  if (!errorFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
  }
  // Nothing else of ours goes with it: a socket that a child held open would outlive our closing it, and a
  // peer would hear of our leaving only when the child ends.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  const int error = posix_spawn(&id, program.c_str(), &actions, nullptr, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::system_error(error, std::generic_category(), program.string());

  // The ends left in the pipes close on return. If our copy of the child's writing end stayed
  // open, its output would never be seen to end.
  input = std::exchange(toChild.Write, -1);
  output = std::exchange(fromChild.Read, -1);
}

ChildProcess::~ChildProcess() {
  Stop();
  CloseInput();
  close(output);
}

std::optional<std::string> ChildProcess::ReadLine(double timeoutSeconds) {
  const auto deadline = SteadyClock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (unread.find('\n') == std::string::npos) {
    // Rounded up, as 0.4 ms cut to 0 would give up early. A negative timeout would wait forever,
    // hence the floor of 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    pollfd watch{.fd = output, .events = POLLIN};
    const int ready = poll(&watch, 1, static_cast<int>(std::max(left, 0ms).count()));
    if (ready < 0 && errno == EINTR) continue;

    char bytes[1024];
    const ssize_t count = ready > 0 ? read(output, bytes, sizeof bytes) : 0;
    // An unfinished line stays in unread for the next call.
    if (count <= 0) return std::nullopt;
    unread.append(bytes, count);
  }
  std::string line = unread.substr(0, unread.find('\n'));
  unread.erase(0, line.size() + 1);
  return line;
}

void ChildProcess::CloseInput() {
  if (input >= 0) close(std::exchange(input, -1));
}

int ChildProcess::Wait() {
  while (!Reap(true)) {
  }
  return *exitCode;
}

int ChildProcess::Stop() {
  return Stop(STOP_PATIENCE);
}

int ChildProcess::Stop(std::chrono::seconds patience) {
  if (!Reap(false)) kill(id, SIGTERM);
  const auto deadline = SteadyClock::now() + patience;
  while (!Reap(false) && SteadyClock::now() < deadline)
    std::this_thread::sleep_for(STOP_POLL_INTERVAL);
  return Kill();
}

int ChildProcess::Kill() {
  if (!Reap(false)) kill(id, SIGKILL);
  return Wait();
}

bool ChildProcess::Reap(bool block) {
  if (exitCode) return true;
  int status = 0;
  const int result = waitpid(id, &status, block ? 0 : WNOHANG);
  if (result == 0 || (result < 0 && errno == EINTR)) return false;
  exitCode = WIFSIGNALED(status) ? SIGNAL_EXIT_BASE + WTERMSIG(status) : WEXITSTATUS(status);
  return true;
}

}  // namespace tarvo
