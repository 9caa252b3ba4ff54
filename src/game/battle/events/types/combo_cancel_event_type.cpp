/*
 * Ends the character's active attack early if a queued one can follow it as a combo; otherwise the
 * attack plays on.
 */
#include "game/battle/events/types/combo_cancel_event_type.h"

#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/events/animation_state_event_controller.h"

namespace tarvo {

void ComboCancelEventType::Invoke(AnimationStateEventController& controller, int,
                                  const AnimationStateEvent&) const {
  BattleCharacterController* character = controller.Character();
  const auto director = BattleManager::instance();
  if (!character || !director || !director->HasComboableAttackQueued(character)) return;
  // Set first, so that it already holds for whatever `FinishActiveAttack` runs.
  character->ComboNextAttack = true;
  director->FinishActiveAttack();
}

}  // namespace tarvo
