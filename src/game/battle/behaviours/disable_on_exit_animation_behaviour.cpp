/*
 * Switches off one of two things when the state ends: the character known to the event controller
 * above the animator, or the animator's own node.
 */
#include "game/battle/behaviours/disable_on_exit_animation_behaviour.h"

#include "engine/anim/animator.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/events/animation_state_event_controller.h"

namespace tarvo {

const RegisterStateBehaviour<DisableOnExitAnimationBehaviour> REGISTRATION("DisableOnExitAnimationBehaviour");

void DisableOnExitAnimationBehaviour::Describe(Fields& fields) {
  fields.Optional("applyToAnimationStateEventControllerObject", applyToAnimationStateEventControllerObject);
}

void DisableOnExitAnimationBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
  const auto* events = animator.GetInParent<AnimationStateEventController>();
  // The animator's node is the fallback: it is also used when the flag is set but no event
  // controller, or no character, is found.
  if (applyToAnimationStateEventControllerObject && events && events->Character()) {
    events->Character()->SetActive(false);
  } else {
    animator.GetNode().SetActive(false);
  }
}

}  // namespace tarvo
