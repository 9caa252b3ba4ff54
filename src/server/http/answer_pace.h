#pragma once

#include <chrono>
#include <cstdint>

namespace tarvo {

/// How fast the peer has to take one answer: after a grace at its start, at no less than a least rate on
/// average, so that a reader who stops reading loses the connection while a slow but steady one is served
/// whole. Held by the connection that writes the answer.
class AnswerPace {
 public:
  using Clock = std::chrono::steady_clock;

  /// With `leastBytesPerSecond` 0, the answer has no least rate.
  AnswerPace(int leastBytesPerSecond, std::chrono::seconds grace, Clock::time_point start)
      : leastBytesPerSecond(leastBytesPerSecond), grace(grace), start(start) {}

  /// When the answer falls below the least rate unless the peer takes more than the `taken` bytes that it
  /// has.
  Clock::time_point Deadline(std::uint64_t taken) const;

 private:
  const int leastBytesPerSecond;
  const std::chrono::seconds grace;
  const Clock::time_point start;
};

}  // namespace tarvo
