/*
 * Lands an attack: takes the health changes tracked for the state, applies them to the characters,
 * and sends the referee the skill being played. That skill is derived from the attacker's current
 * animation, so the event has to fire while the attack's animation is still the current one.
 * Without an opponent both steps are skipped, but a running tutorial is still told. In the
 * animation test mode nothing happens.
 */
#include "game/battle/events/types/trigger_effect_event_type.h"

#include "base/log.h"
#include "core/net/packet.h"
#include "game/backend/game_data.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/events/animation_state_event_controller.h"
#include "game/board/link/network_manager.h"
#include "game/shell/guidance/tutorial_state.h"

namespace tarvo {
namespace {

using tarvocore::SkillID;

// The result when no skill matches; `TellReferee` puts it in the packet like any other.
constexpr SkillID NO_SKILL = SkillID::NumberOfSkills;

// Identifies a support by its address and its place in either side's list: the first is A and the
// second B. The sizes are checked because a side may have fewer than two.
SkillID SupportSkillOf(const BattleCharacterController& support) {
  const BattleManager& director = *BattleManager::instance();
  for (const auto* supports : {&director.Player1SupportControllers, &director.Player2SupportControllers}) {
    if (supports->size() > 0 && (*supports)[0] == &support) return SkillID::SkillSupportA;
    if (supports->size() > 1 && (*supports)[1] == &support) return SkillID::SkillSupportB;
  }
  Log::Error(
      "Trying to Invoke an action for a support skill, but battlecontroller does not match any of the "
      "battlecontrollers in BattleManager.");
  return NO_SKILL;
}

SkillID PlayingSkillOf(const BattleCharacterController& character) {
  const CharacterAnimType animType = character.GetCurrentAnimationType();
  switch (animType) {
    case CharacterAnimType::Support:
      return SupportSkillOf(character);
    case CharacterAnimType::Attack_1:
      return SkillID::NormalAttackLight;
    case CharacterAnimType::Attack_2:
      return SkillID::NormalAttackMedium;
    case CharacterAnimType::Attack_3:
      return SkillID::NormalAttackHeavy;
    case CharacterAnimType::Super_1:
      return SkillID::SkillSuper;
    default:
      break;
  }
  if (!CharacterAnimTypeExtension::IsSkill(animType)) return NO_SKILL;
  // Which animation skills A and B use depends on the character: if B is shown by `Skill_3` and
  // that is playing, the answer is `SkillB`.
  for (const SkillID skill : {SkillID::SkillA, SkillID::SkillB}) {
    if (character.GetAnimTypeForSkill(skill) == animType) return skill;
  }
  return NO_SKILL;
}

void ApplyHealthChange(BattleCharacterController& attacker, BattleCharacterController& opponent,
                       int stateNameHash) {
  // The first value is for the attacker's side and the second for the opponent. A zero leaves its
  // health bar untouched, so 0 and 30 update only the opponent.
  const auto [own, other] = attacker.PopFromDamageTracker(stateNameHash);
  // A support's change goes to the main character of its side, whom a bare stage may lack.
  BattleCharacterController* mainCharacter = BattleManager::instance()->GetMainCharacter(&attacker);
  if (own != 0 && mainCharacter) mainCharacter->UpdateHealth(own, HealthBarLayer::Bottom);
  if (other != 0) opponent.UpdateHealth(other, HealthBarLayer::Bottom);
}

void TellReferee(const BattleCharacterController& attacker) {
  // Online, the opponent's own game speaks for the right side.
  if (!attacker.PlayerSideLeft && GameData::Mode().UsesRemoteServer()) return;
  // The left side is 0 and the right 1. Given the check above, 1 is sent only when the mode uses
  // no remote server.
  const int side = attacker.PlayerSideLeft ? 0 : 1;
  NetworkManager::instance()->Send(
      tarvocore::Packet::Create(tarvocore::MessageCode::ActivateAbilityActionRequest, side,
                                PlayingSkillOf(attacker)),
      0);
}

}  // namespace

void TriggerEffectEventType::Invoke(AnimationStateEventController& controller, int stateNameHash,
                                    const AnimationStateEvent&) const {
  // The battle manager must exist here, whereas the tutorial below may be absent.
  const BattleManager& director = *BattleManager::instance();
  if (director.BattleMode == BattleMode::AnimationTest) return;

  BattleCharacterController* attacker = controller.Character();
  if (BattleCharacterController* opponent = attacker ? director.GetOtherCharacter(attacker) : nullptr) {
    ApplyHealthChange(*attacker, *opponent, stateNameHash);
    TellReferee(*attacker);
  }
  if (const auto tutorial = TutorialState::instance()) tutorial->AttackPerformed();
}

}  // namespace tarvo
