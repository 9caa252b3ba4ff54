/*
 * Switches the super background on when the animation state is entered and off when it is left,
 * using one character definition for both. The definition comes from the battle controller above
 * the animator or, failing that, from the description screen, and is kept once found.
 */
#include "game/battle/cinematics/background_vortex_animation_behaviour.h"

#include "engine/anim/animator.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/cinematics/character_showcase.h"
#include "game/battle/director/battle_manager.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {

const RegisterStateBehaviour<BackgroundVortexAnimationBehaviour> REGISTRATION(
    "BackgroundVortexAnimationBehaviour");

namespace {

/// The character that the description screen shows, for a model on its stage that has no definition.
std::shared_ptr<const CharacterDefinition> DescribedCharacter() {
  const auto ui = UIManager::instance();
  const auto* screen =
      ui ? dynamic_cast<const CharacterShowcase*>(ui->GetScreen(ScreenNames::CharacterDescription)) : nullptr;
  // Null unless the screen exists, is a showcase and is showing; a screen that was found also
  // proves that ui is not null.
  return screen && ui->IsShowing(ScreenNames::CharacterDescription) ? screen->ConfiguredCharacterDef()
                                                                    : nullptr;
}

}  // namespace

void BackgroundVortexAnimationBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  const auto* character = animator.GetInParent<BattleCharacterController>();
  if (!definition && character) definition = character->Definition;
  if (!definition) definition = DescribedCharacter();
  if (definition) BattleManager::instance()->EnableSuperBackground(definition->superBackgroundData);
}

void BackgroundVortexAnimationBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&) {
  // If none was found on entry, nothing was enabled, so there is nothing to undo; the next entry
  // searches again.
  if (definition) BattleManager::instance()->DisableSuperBackground(definition->superBackgroundData);
}

}  // namespace tarvo
