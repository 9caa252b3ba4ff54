/*
 * Starts a group of threads as all or nothing: when one cannot start, those already running are
 * told to stop and joined before the error goes on to the caller.
 */
#include "base/threads.h"

#include <string>
#include <system_error>

namespace tarvo {
namespace {

void EndStarted(std::vector<std::jthread>& threads, const std::function<void()>& stop) {
  // Must come before the clearing, which joins each thread and would otherwise wait for work that
  // was never told to return.
  stop();
  threads.clear();
}

}  // namespace

void ThrowNotStarted(std::string_view thread, const std::system_error& error) {
  throw std::system_error(error.code(), std::string(thread) + " could not be started");
}

std::vector<std::jthread> StartThreads(std::string_view thread, int threadCount,
                                       const std::function<void()>& work, const std::function<void()>& stop) {
  std::vector<std::jthread> threads;
  try {
    threads.reserve(threadCount);
    for (int index = 0; index < threadCount; ++index) {
      threads.emplace_back(work);
    }
  } catch (const std::system_error& error) {
    EndStarted(threads, stop);
    ThrowNotStarted(thread, error);
  } catch (...) {
    EndStarted(threads, stop);
    throw;
  }
  return threads;
}

}  // namespace tarvo
