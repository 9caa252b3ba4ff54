/*
 * Drives started routines: `Start` runs one up to its first wait, and the two resume calls then go
 * through the list in starting order for those whose kind of wait suits the pass. `Advance`
 * resumes the innermost frame on a routine's stack and drops it once it is done, so that its
 * caller goes on. A stopped routine stays in the list until the end of a pass, which keeps the
 * indices valid while routines run.
 */
#include "engine/time/routine_scheduler.h"

#include "base/log.h"
#include "engine/scene/node.h"
#include "engine/time/time.h"

namespace tarvo {

void RoutineState::Stop() {
  IsStopped = true;
  if (IsExecuting) return;  // The scheduler frees the frames when the routine hands control back.
  Stack.clear();
  IsWaitOver = nullptr;
  Outermost = {};
}

void RoutineState::LogFailure(std::string_view reason) const {
  Log::Error("{} failed in a routine: {}", Owner ? Owner->Identify() : "A destroyed component", reason);
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component& owner, std::string name) {
  if (!routine.frame) return {};
  // A copy of the pointer, not a reference into the list, which may reallocate when this routine
  // starts another one.
  const auto state = routines.emplace_back(std::make_shared<RoutineState>());
  routine.frame.promise().State = state.get();
  state->Stack.push_back(routine.frame);
  state->Outermost = std::move(routine);
  state->Owner = &owner;
  state->Name = std::move(name);

  const RoutineHandle handle(state);
  owner.Adopt(handle);  // First, because the routine may stop its owner before its first wait.
  Advance(*state);
  return handle;
}

void RoutineScheduler::ResumeAfterUpdate() {
  RunPass(Pass::AfterUpdate);
}

void RoutineScheduler::ResumeAtEndOfFrame() {
  RunPass(Pass::EndOfFrame);
}

void RoutineScheduler::RunPass(Pass pass) {
  // Whoever awaits a routine goes on in the frame in which that one ends, whichever was started first.
  while (ResumeDue(pass)) {
    // Later rounds look just at waits for other routines, so a condition that failed in this pass
    // is not asked again.
    pass = Pass::Followers;
  }
  std::erase_if(routines, [](const auto& state) { return state->IsStopped; });
}

bool RoutineScheduler::ResumeDue(Pass pass) {
  bool anyEnded = false;
  // The count is taken beforehand because a routine started during the loop has already run to its
  // first wait.
  for (std::size_t i = 0, count = routines.size(); i < count; ++i) {
    RoutineState& state = *routines[i];
    if (state.IsStopped || !MayResume(state, pass)) continue;
    Advance(state);
    anyEnded |= state.IsStopped;
  }
  return anyEnded;
}

bool RoutineScheduler::MayResume(const RoutineState& state, Pass pass) {
  switch (state.WaitKind) {
    case Wait::Kind::LaterFrame:
      // A wait begun in frame 7 is passed over until the count is 8, even if this pass comes later
      // in frame 7.
      return pass == Pass::AfterUpdate && state.WaitFrame < Time::FrameCount();
    case Wait::Kind::Condition:
      return pass == Pass::AfterUpdate;
    case Wait::Kind::EndOfFrame:
      return pass == Pass::EndOfFrame;
    case Wait::Kind::OtherRoutine:
      return true;
  }
  return false;
}

void RoutineScheduler::Advance(RoutineState& state) {
  state.IsExecuting = true;
  // `IsWaitOver` has to come first: it may drop the last frame, or its condition may stop the
  // routine, and the other two checks catch that.
  while (IsWaitOver(state) && !state.IsStopped && !state.Stack.empty()) {
    const Routine::Frame innermost = state.Stack.back();
    state.IsWaiting = false;
    innermost.resume();
    if (innermost.done()) state.Stack.pop_back();

    const bool waitsForLater = state.IsWaiting && (state.WaitKind == Wait::Kind::LaterFrame ||
                                                   state.WaitKind == Wait::Kind::EndOfFrame);
    if (state.IsStopped || waitsForLater) break;
  }
  state.IsExecuting = false;
  if (state.IsStopped || state.Stack.empty()) state.Stop();
}

bool RoutineScheduler::IsWaitOver(RoutineState& state) {
  if (!state.IsWaiting || !state.IsWaitOver) return true;
  try {
    return state.IsWaitOver();
  } catch (const std::exception& error) {
    state.LogFailure(error.what());
    // A condition that throws ends the routine that waits for it, and the one that awaited that
    // routine goes on.
    state.Stack.pop_back();
    return true;
  }
}

}  // namespace tarvo
