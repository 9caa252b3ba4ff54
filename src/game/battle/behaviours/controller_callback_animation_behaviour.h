#pragma once

#include "engine/anim/state_behaviour.h"
#include "game/battle/character/character_anim_type.h"

namespace tarvo {

class BattleCharacterController;

/// Reports its state's start, progress and end to the character above the animator.
class ControllerCallbackAnimationBehaviour : public StateBehaviour {
 public:
  void Describe(Fields& fields) override;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

  /// Must agree with the state's tag.
  CharacterAnimType animType = CharacterAnimType::None;

 private:
  Handle<BattleCharacterController> bcc;
};

}  // namespace tarvo
