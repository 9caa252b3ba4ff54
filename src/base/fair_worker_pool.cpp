#include "base/fair_worker_pool.h"

#include <algorithm>

namespace tarvo {

FairWorkerPool::FairWorkerPool(int threadCount, std::size_t maxQueued) : maxQueued(maxQueued) {
  for (int index = 0; index < threadCount; ++index) {
    threads.emplace_back([this] { Work(); });
  }
}

bool FairWorkerPool::TryPost(const std::string& client, std::function<void()> job,
                             std::function<void()> onDropped) {
  std::function<void()> dropped;
  {
    const std::scoped_lock lock(mutex);
    if (stopping) {
      return false;
    }
    if (queued >= maxQueued) {
      dropped = DropForRoom(client);
      if (!dropped) return false;
    }
    std::deque<Job>& jobs = jobsOf[client];
    if (jobs.empty()) turns.push_back(client);
    jobs.push_back({std::move(job), std::move(onDropped)});
    ++queued;
  }
  wake.notify_one();
  if (dropped) dropped();
  return true;
}

std::function<void()> FairWorkerPool::DropForRoom(const std::string& client) {
  const auto found = jobsOf.find(client);
  const std::size_t own = found == jobsOf.end() ? 0 : found->second.size();
  const auto busiest = std::ranges::max_element(
      jobsOf, [](const auto& one, const auto& other) { return one.second.size() < other.second.size(); });
  if (busiest == jobsOf.end() || busiest->second.size() <= own + 1) return {};
  std::function<void()> onDropped = std::move(busiest->second.back().OnDropped);
  busiest->second.pop_back();
  --queued;
  // Still waiting for a job, so still in its turn.
  return onDropped ? std::move(onDropped) : [] {};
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
  std::function<void()> job = std::move(jobs->second.front().Run);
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
