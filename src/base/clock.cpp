/*
 * Builds one-off and repeating timers on top of Schedule: the Timer owns the shared state, while
 * the scheduled call holds it weakly, so dropping the Timer cancels it.
 */
#include "base/clock.h"

#include <stdexcept>

namespace tarvo {

struct Timer::State {
  std::function<void()> call;
  /// 0 for a one-off call.
  double period = 0;
  std::atomic<bool> running = true;
};

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    Stop();
    state = std::move(other.state);
  }
  return *this;
}

void Timer::Stop() {
  if (state) state->running = false;
  state.reset();
}

bool Timer::IsRunning() const {
  return state && state->running;
}

Timer Clock::After(double seconds, std::function<void()> call) {
  return Start(seconds, /*repeats=*/false, std::move(call));
}

Timer Clock::Every(double seconds, std::function<void()> call) {
  // Written as a negation so that NaN is refused too.
  if (!(seconds > 0)) throw std::invalid_argument("a repeating timer needs a period above 0");
  return Start(seconds, /*repeats=*/true, std::move(call));
}

Timer Clock::Start(double seconds, bool repeats, std::function<void()> call) {
  Timer timer;
  timer.state = std::make_shared<Timer::State>();
  timer.state->call = std::move(call);
  timer.state->period = repeats ? seconds : 0;
  Arm(timer.state, Elapsed() + seconds);
  return timer;
}

void Clock::Arm(const std::shared_ptr<Timer::State>& state, double due) {
  Schedule(due, [this, weak = std::weak_ptr(state), due] {
    const auto timer = weak.lock();
    if (!timer || !timer->running) return;
    // Cleared before the call, so that IsRunning is already false inside it.
    if (timer->period == 0) timer->running = false;
    timer->call();
    // Counts from the due time, not from now, so lateness does not add up: a period of 5 due at 10
    // comes next at 15.
    if (timer->running) Arm(timer, due + timer->period);
  });
}

}  // namespace tarvo
