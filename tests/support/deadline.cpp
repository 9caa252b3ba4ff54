/*
 * Fixes both ends of a wait at construction and afterwards only compares the two clocks with them.
 */
#include "support/deadline.h"

#include "base/date_time.h"

namespace tarvo {

// `realEnd` is computed from `realStart`, which must therefore stay declared before it.
Deadline::Deadline(const Clock& clock, double clockSeconds, double realSeconds)
    : clock(clock), clockEnd(clock.Elapsed() + clockSeconds), realEnd(realStart + FromSeconds(realSeconds)) {}

bool Deadline::HasPassed() const {
  return ClockSecondsLeft() <= 0 && std::chrono::steady_clock::now() >= realEnd;
}

double Deadline::ClockSecondsLeft() const {
  return clockEnd - clock.Elapsed();
}

double Deadline::RealSecondsWaited() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
}

}  // namespace tarvo
