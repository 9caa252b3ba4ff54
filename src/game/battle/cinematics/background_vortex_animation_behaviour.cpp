#include "game/battle/cinematics/background_vortex_animation_behaviour.h"

#include "engine/anim/animator.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"

namespace tarvo {

const RegisterStateBehaviour<BackgroundVortexAnimationBehaviour> REGISTRATION(
    "BackgroundVortexAnimationBehaviour");

void BackgroundVortexAnimationBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  const auto* character = animator.GetInParent<BattleCharacterController>();
  if (!definition && character) definition = character->Definition;
  if (definition) BattleManager::instance()->EnableSuperBackground(definition->superBackgroundData);
}

void BackgroundVortexAnimationBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&) {
  if (definition) BattleManager::instance()->DisableSuperBackground(definition->superBackgroundData);
}

}  // namespace tarvo
