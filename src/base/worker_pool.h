#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace tarvo {

/// Threads for work that blocks, so that the network threads never do. Any thread may post.
class WorkerPool {
 public:
  /// A thread that cannot start is named as `thread` in the error, such as "a reader thread".
  WorkerPool(std::string_view thread, int threadCount, size_t maxQueued);
  ~WorkerPool() { Stop(); }

  /// Queues a job, which must not throw. False when the queue is full or the pool has stopped.
  [[nodiscard]] bool TryPost(std::function<void()> job);

  /// Finishes the queued jobs and ends the threads.
  void Stop();

 private:
  void Work();

  const size_t maxQueued;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
  std::vector<std::jthread> threads;
};

}  // namespace tarvo
