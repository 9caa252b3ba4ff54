/*
 * Remembers when each key last failed, under one mutex. Age is judged at look-up, so a stale entry
 * that no sweep has removed yet does not count.
 */
#include "server/api/recent_failures.h"

#include <algorithm>

namespace tarvo {
namespace {

/// Sweeping is deferred until the keys have doubled since the last sweep, and never below this.
constexpr std::size_t FIRST_SWEEP_SIZE = 1024;

}  // namespace

RecentFailures::RecentFailures(double seconds)
    : span(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))),
      nextSweepSize(FIRST_SWEEP_SIZE) {}

void RecentFailures::Note(const std::string& key, Clock::time_point now) {
  if (span <= Clock::duration::zero()) return;
  const std::scoped_lock lock(mutex);
  lastFailure[key] = now;
  // The key just noted has age zero, so this sweep cannot remove it.
  if (lastFailure.size() >= nextSweepSize) ForgetOld(now);
}

bool RecentFailures::Contains(const std::string& key, Clock::time_point now) {
  const std::scoped_lock lock(mutex);
  const auto found = lastFailure.find(key);
  return found != lastFailure.end() && now - found->second < span;
}

void RecentFailures::ForgetOld(Clock::time_point now) {
  std::erase_if(lastFailure, [&](const auto& entry) { return now - entry.second >= span; });
  // With 1,500 keys left, the next sweep comes at 3,000, which keeps its cost per note small.
  nextSweepSize = std::max(FIRST_SWEEP_SIZE, 2 * lastFailure.size());
}

}  // namespace tarvo
