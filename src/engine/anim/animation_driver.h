#pragma once

#include "engine/anim/clip.h"
#include "engine/scene/component.h"

namespace tarvo {

/// What `Animator` and `ClipPlayer` share: a place in the frame's animation phase, and a speed.
class AnimationDriver : public Component {
 public:
  void Describe(Fields& fields) override;

  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value; }

 protected:
  /// Clip players come second, because an animator's behaviours start their clips.
  enum class Pass { Animators, ClipPlayers };

  explicit AnimationDriver(Pass pass) : pass(pass) {}

  void OnEnable() override;
  /// `seconds` already includes the speed.
  virtual void Advance(float seconds) = 0;
  /// Makes the clip's timed calls from `from` up to but not including `to`, both in seconds since its start.
  void MakeCalls(const Clip& clip, float from, float to);

 private:
  class Schedule;

  const Pass pass;
  float speed = 1;
  bool unscaledTime = false;
  bool isScheduled = false;
};

}  // namespace tarvo
