#include "base/fair_worker_pool.h"

#include <algorithm>

namespace tarvo {
namespace {

using enum FairWorkerPool::Priority;

}  // namespace

FairWorkerPool::FairWorkerPool(int threadCount, std::size_t maxQueued) : maxQueued(maxQueued) {
  for (int index = 0; index < threadCount; ++index) {
    threads.emplace_back([this] { Work(); });
  }
}

bool FairWorkerPool::TryPost(const std::string& client, std::function<void()> job,
                             std::function<void()> onDropped, Priority priority) {
  std::function<void()> dropped;
  {
    const std::scoped_lock lock(mutex);
    if (stopping) {
      return false;
    }
    if (queued >= maxQueued) {
      dropped = DropForRoom(client, priority);
      if (!dropped) return false;
    }
    Line& line = lines[static_cast<std::size_t>(priority)];
    std::deque<Job>& jobs = line.JobsOf[client];
    if (jobs.empty()) line.Turns.push_back(client);
    jobs.push_back({std::move(job), std::move(onDropped)});
    ++queued;
  }
  wake.notify_one();
  if (dropped) dropped();
  return true;
}

std::function<void()> FairWorkerPool::DropForRoom(const std::string& client, Priority priority) {
  const auto mostWaiting = [](const auto& one, const auto& other) {
    return one.second.size() < other.second.size();
  };
  Line& deferred = lines[static_cast<std::size_t>(Deferred)];
  if (priority == Normal && !deferred.JobsOf.empty()) {
    return DropNewest(deferred, std::ranges::max_element(deferred.JobsOf, mostWaiting));
  }
  Line& line = lines[static_cast<std::size_t>(priority)];
  const auto found = line.JobsOf.find(client);
  const std::size_t own = found == line.JobsOf.end() ? 0 : found->second.size();
  const auto busiest = std::ranges::max_element(line.JobsOf, mostWaiting);
  if (busiest == line.JobsOf.end() || busiest->second.size() <= own + 1) return {};
  return DropNewest(line, busiest);
}

std::function<void()> FairWorkerPool::DropNewest(Line& line, JobsByClient::iterator of) {
  std::function<void()> onDropped = std::move(of->second.back().OnDropped);
  of->second.pop_back();
  --queued;
  if (of->second.empty()) {
    std::erase(line.Turns, of->first);
    line.JobsOf.erase(of);
  }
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

bool FairWorkerPool::HasWork() const {
  return std::ranges::any_of(lines, [](const Line& line) { return !line.Turns.empty(); });
}

std::function<void()> FairWorkerPool::TakeNext() {
  Line& line = lines[static_cast<std::size_t>(lines[0].Turns.empty() ? Deferred : Normal)];
  std::string client = std::move(line.Turns.front());
  line.Turns.pop_front();
  const auto jobs = line.JobsOf.find(client);
  std::function<void()> job = std::move(jobs->second.front().Run);
  jobs->second.pop_front();
  --queued;
  if (jobs->second.empty()) {
    line.JobsOf.erase(jobs);
  } else {
    // To the back of the line, behind every other client that waits.
    line.Turns.push_back(std::move(client));
  }
  return job;
}

void FairWorkerPool::Work() {
  while (true) {
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return stopping || HasWork(); });
    if (!HasWork()) {
      return;
    }
    const std::function<void()> job = TakeNext();
    lock.unlock();
    job();
  }
}

}  // namespace tarvo
