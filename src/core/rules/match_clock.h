#pragma once

#include <optional>

#include "base/clock.h"

namespace tarvocore {

/// A stopwatch for the time played. It reads 0 until started and goes on from where it was stopped.
class MatchClock {
 public:
  explicit MatchClock(const tarvo::Clock& clock) : clock(clock) {}

  void Start() {
    if (!runningSince) runningSince = clock.Elapsed();
  }

  void Stop() {
    secondsBefore = Seconds();
    runningSince.reset();
  }

  double Seconds() const { return secondsBefore + (runningSince ? clock.Elapsed() - *runningSince : 0); }

 private:
  const tarvo::Clock& clock;
  std::optional<double> runningSince;
  double secondsBefore = 0;
};

}  // namespace tarvocore
