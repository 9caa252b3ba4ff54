#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <vector>

namespace tarvo {

/// Calls `work` for each index below `count` on up to `jobs` threads, and passes on what it throws.
inline void ParallelFor(size_t count, unsigned jobs, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next = 0;
  std::vector<std::future<void>> workers(std::max(jobs, 1u));
  for (auto& worker : workers) {
    worker = std::async(std::launch::async, [&] {
      for (size_t index = next++; index < count; index = next++)
        work(index);
    });
  }
  for (auto& worker : workers)
    worker.get();
}

}  // namespace tarvo
