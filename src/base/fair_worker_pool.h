#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvo {

/// Threads for slow jobs that many clients ask for. The clients take turns, each client's jobs in the order
/// they came, so that the backlog of a few clients holds up no other. Any thread may post.
class FairWorkerPool {
 public:
  FairWorkerPool(int threadCount, std::size_t maxQueued);
  ~FairWorkerPool() { Stop(); }

  /// Queues a job, which must not throw. False when the queue is full or the pool has stopped.
  [[nodiscard]] bool TryPost(const std::string& client, std::function<void()> job);

  /// Finishes the queued jobs and ends the threads.
  void Stop();

 private:
  void Work();
  /// The next client's next job, taken from the queue. One must wait.
  std::function<void()> TakeNext();

  const std::size_t maxQueued;
  std::mutex mutex;
  std::condition_variable wake;
  std::map<std::string, std::deque<std::function<void()>>, std::less<>> jobsOf;
  /// The clients with waiting jobs, the next to be served first.
  std::deque<std::string> turns;
  std::size_t queued = 0;
  bool stopping = false;
  std::vector<std::jthread> threads;
};

}  // namespace tarvo
