/*
 * Moves the test's clock in rounds: the other threads fall idle, then the clock advances. Two
 * waits share one loop and differ only in how far each round moves.
 */
#include "support/manual_time.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "support/deadline.h"
#include "support/idle_threads.h"

namespace tarvo {

void ManualTime::Until(const std::function<bool()>& holds, double step) {
  WaitMovingClock(holds, [this, step] { clock.Advance(step); });
}

void ManualTime::UntilTimersBringIt(const std::function<bool()>& holds) {
  // With no timer set, or one overdue, the clock moves by 0, so only real time can end a vain
  // wait.
  WaitMovingClock(holds,
                  [this] { clock.Advance(std::max(clock.NextDue().value_or(0) - clock.Elapsed(), 0.0)); });
}

void ManualTime::Pass(double seconds) {
  const double end = clock.Elapsed() + seconds;
  do {
    IdleThreads::Await(PATIENCE_SECONDS);
    // From 5, passing 10 seconds with timers due at 8 and 20 moves the clock by 3 to 8, then by 7
    // to 15.
    clock.Advance(std::max(std::min(clock.NextDue().value_or(end), end) - clock.Elapsed(), 0.0));
  } while (clock.Elapsed() < end);
  IdleThreads::Await(PATIENCE_SECONDS);
}

void ManualTime::WaitMovingClock(const std::function<bool()>& holds, const std::function<void()>& moveClock) {
  constexpr double CLOCK_PATIENCE_SECONDS = 600;
  const Deadline deadline(clock, CLOCK_PATIENCE_SECONDS, PATIENCE_SECONDS);
  const auto patience = std::chrono::duration<double>(PATIENCE_SECONDS);
  auto giveUp = std::chrono::steady_clock::now() + patience;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > giveUp || deadline.HasPassed())
      throw std::runtime_error("The wait did not end");
    IdleThreads::Await(PATIENCE_SECONDS);
    const double before = clock.Elapsed();
    moveClock();
    // Only actual movement renews the real-time limit; with a step of 0 it is never extended.
    if (clock.Elapsed() > before) giveUp = std::chrono::steady_clock::now() + patience;
  }
}

}  // namespace tarvo
