/*
 * Destroys the whole node that carries the animator, with its other components, as soon as the
 * animation leaves this state.
 */
#include "game/battle/behaviours/destroy_on_exit_animation_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/scene/node.h"

namespace tarvo {

const RegisterStateBehaviour<DestroyOnExitAnimationBehaviour> REGISTRATION("DestroyOnExitAnimationBehaviour");

void DestroyOnExitAnimationBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
  animator.GetNode().Destroy();
}

}  // namespace tarvo
