#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/time/routine.h"

namespace tarvo {

class Component;

/// One started routine, with the routines it is directly awaiting.
struct RoutineState {
  Routine Outermost;
  std::vector<Routine::Frame> Stack;  ///< The innermost is last. Each is owned by the one before it.
  Handle<Component> Owner;
  std::string Name;
  bool IsStopped = false;
  bool IsExecuting = false;

  bool IsWaiting = false;
  Wait::Kind WaitKind = Wait::Kind::LaterFrame;
  std::function<bool()> IsWaitOver;
  std::int64_t WaitFrame = 0;

  void Stop();
  void LogFailure(std::string_view reason) const;
};

/// Resumes the routines of one engine, in the order they were started.
class RoutineScheduler {
 public:
  RoutineHandle Start(Routine routine, Component& owner, std::string name);
  void ResumeAfterUpdate();
  void ResumeAtEndOfFrame();
  /// Between frames: how many routines are running.
  std::size_t Count() const { return routines.size(); }

 private:
  enum class Pass { AfterUpdate, EndOfFrame, Followers };

  /// True if a routine ended.
  bool ResumeDue(Pass pass);
  void RunPass(Pass pass);
  static bool MayResume(const RoutineState& state, Pass pass);
  static void Advance(RoutineState& state);
  static bool IsWaitOver(RoutineState& state);

  std::vector<std::shared_ptr<RoutineState>> routines;
};

}  // namespace tarvo
