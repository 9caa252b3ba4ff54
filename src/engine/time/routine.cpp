/*
 * Suspends coroutines by noting, in the state that a routine shares with those it awaits, what has
 * to happen before they go on. Awaiting a `Routine` puts its frame on top of that state's stack;
 * awaiting a `Wait` or a handle stores a kind, a condition and the frame number. Nothing here
 * resumes a coroutine: the scheduler reads these notes and does that.
 */
#include "engine/time/routine.h"

#include "engine/time/routine_scheduler.h"
#include "engine/time/time.h"

namespace tarvo {
namespace {

// Thirty frames of a thirtieth of a second are one second, however the sum is rounded.
constexpr double TIME_TOLERANCE = 1e-5;

// `due` lies 1e-5 early, so a sum of 0.999999 ends a wait of one second instead of costing another
// frame.
Wait ForDuration(double (*now)(), float seconds) {
  return Wait(Wait::Kind::LaterFrame, [now, due = now() + seconds - TIME_TOLERANCE] { return now() >= due; });
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& error) {
    State->LogFailure(error.what());
  }
}

// Assigning a routine to itself keeps its frame: the inner exchange empties it, the outer one puts
// it back, and `replaced` destroys nothing.
Routine& Routine::operator=(Routine&& other) noexcept {
  const Routine replaced(std::exchange(frame, std::exchange(other.frame, {})));
  return *this;
}

Routine::~Routine() {
  if (frame) frame.destroy();
}

void Routine::await_suspend(Frame caller) const {
  // A finished frame must not be resumed. Without the push the caller stays innermost and is
  // resumed at once.
  if (frame.done()) return;
  RoutineState* state = caller.promise().State;
  frame.promise().State = state;
  state->Stack.push_back(frame);
}

bool RoutineHandle::IsRunning() const {
  const auto routine = state.lock();
  return routine && !routine->IsStopped;
}

void RoutineHandle::Stop() const {
  if (const auto routine = state.lock()) routine->Stop();
}

std::string_view RoutineHandle::Name() const {
  const auto routine = state.lock();
  return routine ? std::string_view(routine->Name) : std::string_view();
}

void RoutineHandle::await_suspend(Routine::Frame caller) const {
  Wait(Wait::Kind::OtherRoutine, [other = *this] { return !other.IsRunning(); }).await_suspend(caller);
}

void Wait::await_suspend(Routine::Frame caller) const {
  RoutineState& state = *caller.promise().State;
  state.IsWaiting = true;
  state.WaitKind = kind;
  state.IsWaitOver = isOver;
  state.WaitFrame = Time::FrameCount();
}

Wait NextFrame() {
  return Wait(Wait::Kind::LaterFrame);
}

Wait EndOfFrame() {
  return Wait(Wait::Kind::EndOfFrame);
}

Wait Seconds(float seconds) {
  return ForDuration(&Time::Elapsed, seconds);
}

Wait RealSeconds(float seconds) {
  return ForDuration(&Time::UnscaledElapsed, seconds);
}

}  // namespace tarvo
