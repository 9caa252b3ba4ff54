#pragma once

#include <functional>

#include "base/manual_clock.h"

namespace tarvo {

/// A clock that only the test moves, for code under test that runs on threads of its own (a server in the
/// test's process), and the waits that move it. The clock moves only once those threads have done all that
/// they can, so that on a starved machine they see the same events in the same order as on a quiet one,
/// however late. A fixture derives from it, so that the clock is made before what it is handed to.
class ManualTime {
 public:
  /// How long, in real seconds, a wait goes on while the clock stands still before it gives up.
  static constexpr double PATIENCE_SECONDS = 60;

  /// Lets the threads work until the condition holds. Each time round, once they have done all that they can,
  /// the clock moves on by `step`: never ahead of threads that a busy machine starves.
  void Until(const std::function<bool()>& holds, double step = 0);
  /// The same for what only the code's own timers bring about: each time round the clock moves straight to
  /// the next moment at which one of them is due.
  void UntilTimersBringIt(const std::function<bool()>& holds);
  /// Moves the clock on by so much: a timer at a time, each once the threads have done all that they can, and
  /// then lets them do what the last one brought about.
  void Pass(double seconds);

  ManualClock clock;

 private:
  /// `holds` is asked once each time round, as a computer player makes one move each time. A wait ends in
  /// vain after so long in real time while the clock stands still, or once so long has passed by the clock
  /// and `PATIENCE_SECONDS` in real time: threads that wait for another process count as idle, so the clock
  /// can run ahead of that process when a busy machine starves it.
  void WaitMovingClock(const std::function<bool()>& holds, const std::function<void()>& moveClock);
};

}  // namespace tarvo
