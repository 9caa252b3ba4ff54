#pragma once

#include "engine/anim/state_behaviour.h"
#include "game/battle/character/character_anim_type.h"

namespace tarvo {

/// Keeps the `ClipPlayer` beside the animator playing the clip named after `animType`, in step with its
/// state.
class AnimClipTriggerBehaviour : public StateBehaviour {
 public:
  void Describe(Fields& fields) override;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;

 private:
  void Play(float blend, float offset, Animator& animator) const;

  CharacterAnimType animType = CharacterAnimType::None;
  /// For each side, the seconds over which the next state's clip fades in.
  float p1outTransitionTime = 0;
  float p2outTransitionTime = 0;
  int iteration = 1;
};

}  // namespace tarvo
