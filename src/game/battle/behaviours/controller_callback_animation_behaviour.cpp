/*
 * Finds the character controller above the animator on entry and keeps it, so that later updates
 * and the exit reach the same character without another search.
 */
#include "game/battle/behaviours/controller_callback_animation_behaviour.h"

#include "engine/anim/animator.h"
#include "game/battle/character/battle_character_controller.h"

namespace tarvo {

const RegisterStateBehaviour<ControllerCallbackAnimationBehaviour> REGISTRATION(
    "ControllerCallbackAnimationBehaviour");

void ControllerCallbackAnimationBehaviour::Describe(Fields& fields) {
  fields.Required("animType", animType);
}

void ControllerCallbackAnimationBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  bcc = animator.GetInParent<BattleCharacterController>();
  if (bcc) bcc->AnimationStateEntered(animType);
}

// While no controller has been found, each update searches again. A late find also sends the entry
// call, so the character hears of the entry before any progress.
void ControllerCallbackAnimationBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
  // A model may be at rest already when it is made into a character.
  if (!bcc) OnStateEnter(animator, state);
  if (bcc) bcc->AnimationStateUpdated(animType, state.NormalizedTime);
}

void ControllerCallbackAnimationBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&) {
  if (bcc) bcc->AnimationStateExited(animType);
}

}  // namespace tarvo
