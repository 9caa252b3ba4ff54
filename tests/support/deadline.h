#pragma once

#include <chrono>

#include "base/clock.h"

namespace tarvo {

/// The end of a wait on a clock that the test moves itself. Such a clock runs far ahead of real time on a
/// quiet machine, and on a busy one it can run ahead of the work that the wait is for, in a thread or process
/// that a starved machine holds up unseen. So the wait ends in vain only once its bound has passed both on
/// that clock and in real time.
class Deadline {
 public:
  Deadline(const Clock& clock, double clockSeconds, double realSeconds);
  /// The same number of seconds on both.
  Deadline(const Clock& clock, double seconds) : Deadline(clock, seconds, seconds) {}

  bool HasPassed() const;
  /// What is left of the bound on the clock; below zero once it has passed there.
  double ClockSecondsLeft() const;
  /// Real seconds since the wait began.
  double RealSecondsWaited() const;

 private:
  const Clock& clock;
  const double clockEnd;
  const std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
  const std::chrono::steady_clock::time_point realEnd;
};

}  // namespace tarvo
