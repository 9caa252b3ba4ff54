#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace tarvo {

/// Starts `threadCount` threads that each run a copy of `work`, which returns once `stop` has run. When one
/// of them cannot start, for want of memory or of threads, `stop` runs, the threads that did start are
/// joined, and the error is thrown: whoever starts them never waits for threads that wait for it.
std::vector<std::jthread> StartThreads(int threadCount, const std::function<void()>& work,
                                       const std::function<void()>& stop);

}  // namespace tarvo
