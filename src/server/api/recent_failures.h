#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tarvo {

/// The keys, such as addresses, that failed lately: a wrong password, for the queue of password checks to
/// serve the others first. Safe on any thread. Memory follows the keys that failed within the last `seconds`.
class RecentFailures {
 public:
  using Clock = std::chrono::steady_clock;

  /// A span of 0 remembers nothing.
  explicit RecentFailures(double seconds);

  void Note(const std::string& key, Clock::time_point now = Clock::now());
  /// Whether the key failed within the span before `now`.
  bool Contains(const std::string& key, Clock::time_point now = Clock::now());

 private:
  void ForgetOld(Clock::time_point now);

  const Clock::duration span;
  std::mutex mutex;
  std::unordered_map<std::string, Clock::time_point> lastFailure;
  std::size_t nextSweepSize;
};

}  // namespace tarvo
