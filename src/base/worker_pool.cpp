/*
 * Feeds a bounded queue of jobs to a fixed set of threads under one mutex. Stopping closes the
 * queue to new jobs but lets the threads empty it before they are joined.
 */
#include "base/worker_pool.h"

#include "base/threads.h"

namespace tarvo {

WorkerPool::WorkerPool(std::string_view thread, int threadCount, size_t maxQueued) : maxQueued(maxQueued) {
  // If a thread cannot start, `Stop` runs while the member `threads` is still empty, so it only
  // signals; `StartThreads` does the joining.
  threads = StartThreads(
      thread, threadCount, [this] { Work(); }, [this] { Stop(); });
}

bool WorkerPool::TryPost(std::function<void()> job) {
  {
    const std::scoped_lock lock(mutex);
    if (stopping || jobs.size() >= maxQueued) {
      return false;
    }
    jobs.push_back(std::move(job));
  }
  wake.notify_one();
  return true;
}

void WorkerPool::Stop() {
  {
    const std::scoped_lock lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  threads.clear();
}

void WorkerPool::Work() {
  while (true) {
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return stopping || !jobs.empty(); });
    // Empty after the wait means stopping, so a thread leaves only once the queue is drained.
    if (jobs.empty()) {
      return;
    }
    const std::function<void()> job = std::move(jobs.front());
    jobs.pop_front();
    lock.unlock();
    job();
  }
}

}  // namespace tarvo
