#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tarvo {

/// Threads for slow jobs that many clients ask for. The clients take turns, each client's jobs in the order
/// they came, so that the backlog of a few clients holds up no other. When the queue is full, a job of the
/// client with the most waiting makes room for a client with fewer, so that a backlog cannot keep out a
/// newcomer either. A job may be posted as one that waits for all others, as the caller decides for clients
/// that abused the pool lately; such jobs take turns among themselves, and are the first to make room. A job
/// may also go ahead of all others, for a client that the caller trusts; those take turns among themselves
/// as well, and make room for themselves from the others. Any thread may post.
class FairWorkerPool {
 public:
  /// How soon a job is served, soonest first.
  enum class Priority {
    /// Ahead of all others.
    First,
    Normal,
    /// Only while no normal job waits.
    Deferred,
  };

  /// At most `deferredThreadCount` of the threads run deferred jobs at once, so that the others are free for
  /// the normal jobs that come; by default all may. A thread that cannot start is named as `thread` in the
  /// error, such as "a password checker thread".
  FairWorkerPool(std::string_view thread, int threadCount, std::size_t maxQueued,
                 int deferredThreadCount = 0);
  ~FairWorkerPool() { Stop(); }

  /// Queues a job, which must not throw. False when the queue is full of the jobs of clients that have no
  /// more waiting than this one, or the pool has stopped. A job that later makes room for another's is
  /// dropped, and its `onDropped` runs instead, on the thread that posted the other.
  [[nodiscard]] bool TryPost(const std::string& client, std::function<void()> job,
                             std::function<void()> onDropped = {}, Priority priority = Priority::Normal);

  /// Makes the client's waiting normal jobs deferred, behind its deferred ones.
  void Defer(const std::string& client);

  /// Finishes the queued jobs and ends the threads.
  void Stop();

 private:
  struct Job {
    std::function<void()> Run;
    std::function<void()> OnDropped;
  };
  using JobsByClient = std::map<std::string, std::deque<Job>, std::less<>>;
  /// The jobs of one priority.
  struct Line {
    JobsByClient JobsOf;
    /// The clients with waiting jobs, the next to be served first.
    std::deque<std::string> Turns;
  };

  void Work();
  bool HasWork() const;
  /// Whether a job waits that a thread may take now.
  bool MayTakeOne() const;
  /// The next client's next job, taken from the queue, and its priority. One must wait that may be taken.
  Priority TakeNext(std::function<void()>& job);
  /// Takes the newest job that may make room for one of `client` of that priority, and returns what is to
  /// be done for it; nothing when none may. A job of a later priority makes room for any sooner one, from
  /// the latest line that holds one; otherwise, within one priority, the client with the most waiting gives
  /// up its newest if that is more than `client` would have with one more.
  std::function<void()> DropForRoom(const std::string& client, Priority priority);
  std::function<void()> DropNewest(Line& line, JobsByClient::iterator of);

  const std::size_t maxQueued;
  const int deferredThreadCount;
  int deferredRunning = 0;
  std::mutex mutex;
  std::condition_variable wake;
  std::array<Line, 3> lines;
  std::size_t queued = 0;
  bool stopping = false;
  std::vector<std::jthread> threads;
};

}  // namespace tarvo
