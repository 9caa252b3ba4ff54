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
/// they came, so that the backlog of a few clients holds up no other. When the queue is full, a job of the
/// client with the most waiting makes room for a client with fewer, so that a backlog cannot keep out a
/// newcomer either. Any thread may post.
class FairWorkerPool {
 public:
  FairWorkerPool(int threadCount, std::size_t maxQueued);
  ~FairWorkerPool() { Stop(); }

  /// Queues a job, which must not throw. False when the queue is full of the jobs of clients that have no
  /// more waiting than this one, or the pool has stopped. A job that later makes room for another's is
  /// dropped, and its `onDropped` runs instead, on the thread that posted the other.
  [[nodiscard]] bool TryPost(const std::string& client, std::function<void()> job,
                             std::function<void()> onDropped = {});

  /// Finishes the queued jobs and ends the threads.
  void Stop();

 private:
  void Work();
  struct Job {
    std::function<void()> Run;
    std::function<void()> OnDropped;
  };

  /// The next client's next job, taken from the queue. One must wait.
  std::function<void()> TakeNext();
  /// Takes the newest job of the client with the most waiting, if that is more than `client` would have
  /// with one more, and returns what is to be done for it.
  std::function<void()> DropForRoom(const std::string& client);

  const std::size_t maxQueued;
  std::mutex mutex;
  std::condition_variable wake;
  std::map<std::string, std::deque<Job>, std::less<>> jobsOf;
  /// The clients with waiting jobs, the next to be served first.
  std::deque<std::string> turns;
  std::size_t queued = 0;
  bool stopping = false;
  std::vector<std::jthread> threads;
};

}  // namespace tarvo
