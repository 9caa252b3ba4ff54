#include "base/fair_worker_pool.h"

namespace tarvo {

FairWorkerPool::FairWorkerPool(int threadCount, std::size_t maxQueued) : maxQueued(maxQueued) {
  for (int index = 0; index < threadCount; ++index) {
    threads.emplace_back([this] { Work(); });
  }
}

bool FairWorkerPool::TryPost(const std::string& client, std::function<void()> job) {
  {
    const std::scoped_lock lock(mutex);
    if (stopping || queued >= maxQueued) {
      return false;
    }
    std::deque<std::function<void()>>& jobs = jobsOf[client];
    if (jobs.empty()) turns.push_back(client);
    jobs.push_back(std::move(job));
    ++queued;
  }
  wake.notify_one();
  return true;
}

void FairWorkerPool::Stop() {
  {
    const std::scoped_lock lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  threads.clear();
}

std::function<void()> FairWorkerPool::TakeNext() {
  std::string client = std::move(turns.front());
  turns.pop_front();
  const auto jobs = jobsOf.find(client);
  std::function<void()> job = std::move(jobs->second.front());
  jobs->second.pop_front();
  --queued;
  if (jobs->second.empty()) {
    jobsOf.erase(jobs);
  } else {
    // To the back of the line, behind every other client that waits.
    turns.push_back(std::move(client));
  }
  return job;
}

void FairWorkerPool::Work() {
  while (true) {
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return stopping || !turns.empty(); });
    if (turns.empty()) {
      return;
    }
    const std::function<void()> job = TakeNext();
    lock.unlock();
    job();
  }
}

}  // namespace tarvo
