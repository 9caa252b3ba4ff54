#include "base/fair_worker_pool.h"

#include <algorithm>
#include <iterator>

#include "base/threads.h"

namespace tarvo {
namespace {

using enum FairWorkerPool::Priority;

}  // namespace

FairWorkerPool::FairWorkerPool(std::string_view thread, int threadCount, std::size_t maxQueued,
                               int deferredThreadCount)
    : maxQueued(maxQueued), deferredThreadCount(deferredThreadCount > 0 ? deferredThreadCount : threadCount) {
  threads = StartThreads(
      thread, threadCount, [this] { Work(); }, [this] { Stop(); });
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
  for (auto later = static_cast<std::size_t>(Deferred); later > static_cast<std::size_t>(priority); --later) {
    Line& line = lines[later];
    if (!line.JobsOf.empty()) return DropNewest(line, std::ranges::max_element(line.JobsOf, mostWaiting));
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

void FairWorkerPool::Defer(const std::string& client) {
  const std::scoped_lock lock(mutex);
  Line& normal = lines[static_cast<std::size_t>(Normal)];
  const auto found = normal.JobsOf.find(client);
  if (found == normal.JobsOf.end()) return;
  Line& deferred = lines[static_cast<std::size_t>(Deferred)];
  std::deque<Job>& jobs = deferred.JobsOf[client];
  if (jobs.empty()) deferred.Turns.push_back(client);
  std::ranges::move(found->second, std::back_inserter(jobs));
  std::erase(normal.Turns, client);
  normal.JobsOf.erase(found);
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

bool FairWorkerPool::MayTakeOne() const {
  return !lines[static_cast<std::size_t>(First)].Turns.empty() ||
         !lines[static_cast<std::size_t>(Normal)].Turns.empty() ||
         (!lines[static_cast<std::size_t>(Deferred)].Turns.empty() && deferredRunning < deferredThreadCount);
}

FairWorkerPool::Priority FairWorkerPool::TakeNext(std::function<void()>& job) {
  Priority priority = Deferred;
  for (const Priority sooner : {First, Normal}) {
    if (!lines[static_cast<std::size_t>(sooner)].Turns.empty()) {
      priority = sooner;
      break;
    }
  }
  Line& line = lines[static_cast<std::size_t>(priority)];
  std::string client = std::move(line.Turns.front());
  line.Turns.pop_front();
  const auto jobs = line.JobsOf.find(client);
  job = std::move(jobs->second.front().Run);
  jobs->second.pop_front();
  --queued;
  if (jobs->second.empty()) {
    line.JobsOf.erase(jobs);
  } else {
    // To the back of the line, behind every other client that waits.
    line.Turns.push_back(std::move(client));
  }
  return priority;
}

void FairWorkerPool::Work() {
  std::unique_lock lock(mutex);
  while (true) {
    // A stopping pool still finishes its deferred jobs, which may have to wait for a thread's turn.
    wake.wait(lock, [this] { return MayTakeOne() || (stopping && !HasWork()); });
    if (!MayTakeOne()) {
      return;
    }
    std::function<void()> job;
    const Priority priority = TakeNext(job);
    deferredRunning += priority == Deferred;
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
    if (priority == Deferred) {
      --deferredRunning;
      // Another thread may wait for the turn that this one leaves, or, when stopping, for the end.
      wake.notify_all();
    }
  }
}

}  // namespace tarvo
