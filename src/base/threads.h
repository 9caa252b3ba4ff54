#pragma once

#include <functional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tarvo {

/// Throws the error of a thread that could not start, with the name of the thread, so that the one line
/// that a failed start ends with says what failed.
[[noreturn]] void ThrowNotStarted(std::string_view thread, const std::system_error& error);

/// Starts one thread that runs `work`; when it cannot start, for want of memory or of threads, the error
/// names it as `thread`, such as "the clock's timer thread".
template <class Work>
std::jthread StartThread(std::string_view thread, Work&& work) {
  try {
    return std::jthread(std::forward<Work>(work));
  } catch (const std::system_error& error) {
    ThrowNotStarted(thread, error);
  }
}

/// Starts `threadCount` threads that each run a copy of `work`, which returns once `stop` has run. When one
/// of them cannot start, for want of memory or of threads, `stop` runs, the threads that did start are
/// joined, and the error is thrown, naming one of them as `thread`, such as "a reader thread": whoever
/// starts them never waits for threads that wait for it.
std::vector<std::jthread> StartThreads(std::string_view thread, int threadCount,
                                       const std::function<void()>& work, const std::function<void()>& stop);

}  // namespace tarvo
