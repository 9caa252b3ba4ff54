/*
 * Runs timed calls in order of their due time on one background thread, which sleeps until the
 * earliest is due. Scheduling and the timer thread share the ordered map under one mutex, and due
 * times count seconds since the clock was constructed.
 */
#include "base/system_clock.h"

#include "base/log.h"
#include "base/threads.h"

namespace tarvo {

DateTime SystemClock::UtcNow() const {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::FromUnixSeconds(0) + std::chrono::floor<TimeSpan>(sinceEpoch);
}

double SystemClock::Elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SystemClock::Schedule(double due, std::function<void()> call) {
  const std::lock_guard lock(mutex);
  const auto added = calls.emplace(due, std::move(call));
  if (!thread.joinable()) {
    thread =
        StartThread("the clock's timer thread", [this](const std::stop_token& stop) { RunTimers(stop); });
  }
  // Only a new earliest call changes how long the thread must sleep.
  if (added == calls.begin()) changed.notify_one();
}

void SystemClock::RunTimers(const std::stop_token& stop) {
  std::unique_lock lock(mutex);
  while (changed.wait(lock, stop, [this] { return !calls.empty(); }) && !stop.stop_requested()) {
    const double due = calls.begin()->first;
    if (const double left = due - Elapsed(); left > 0) {
      // Wakes early for a call that is due sooner; either way the loop then reads the first entry
      // again.
      changed.wait_for(lock, stop, FromSeconds(left), [&] { return calls.begin()->first < due; });
      continue;
    }
    const auto first = calls.extract(calls.begin());
    // Released while the call runs, so that it can schedule another timer without a deadlock.
    lock.unlock();
    try {
      first.mapped()();
    } catch (const std::exception& error) {
      Log::Error("A timer failed: {}", error.what());
    }
    lock.lock();
  }
}

}  // namespace tarvo
