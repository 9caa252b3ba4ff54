/*
 * Runs timers by hand, earliest first, taking each from the map under the lock but calling it
 * without, so that a timer may schedule another, which still runs if due within the same
 * `Advance`.
 */
#include "base/manual_clock.h"

#include <algorithm>

namespace tarvo {

void ManualClock::Advance(double seconds) {
  const double until = elapsed + seconds;
  while (const auto call = TakeDue(until)) {
    call();
  }
  elapsed = until;
}

std::optional<double> ManualClock::NextDue() const {
  const std::lock_guard lock(mutex);
  if (calls.empty()) return std::nullopt;
  return calls.begin()->first;
}

void ManualClock::Schedule(double due, std::function<void()> call) {
  const std::lock_guard lock(mutex);
  calls.emplace(due, std::move(call));
}

std::function<void()> ManualClock::TakeDue(double until) {
  const std::lock_guard lock(mutex);
  if (calls.empty() || calls.begin()->first > until) return nullptr;
  auto first = calls.extract(calls.begin());
  // A timer scheduled for a moment already past must not turn the clock back.
  elapsed = std::max(elapsed.load(), first.key());
  return std::move(first.mapped());
}

}  // namespace tarvo
