/*
 * Applies the effects that tick at the end of a turn and merges stuns. Damage and healing are
 * noted and applied in one step, since no animation has to trigger them.
 */
#include "core/combat/components/lasting_components.h"

#include <algorithm>

#include "core/combat/combat_room.h"
#include "core/combat/player.h"
#include "core/net/packet.h"

namespace tarvocore {

void ComponentDamageOverTime::PerformEndOfTurnAction() {
  // The result stays local: each turn starts again from CurrentDamageAmount, so buffs count as
  // they stand that turn and do not compound.
  const int damage =
      Player::GetModifiedDamage(*CallingPlayer, *OtherPlayer, CurrentDamageAmount, ExtraMultiplier);
  OtherPlayer->CacheHealthChange(damage);
  OtherPlayer->ApplyHealthChange(damage);
}

void ComponentHealOverTime::PerformEndOfTurnAction() {
  const int heal = CallingPlayer->GetModifiedHeal(CurrentHealAmount, ExtraMultiplier, true);
  CallingPlayer->CacheHealthChange(-heal);
  CallingPlayer->ApplyHealthChange(-heal);
}

bool ComponentStun::ApplyExtraEffect(const AbilityComponentOverTime& effect) {
  if (effect.AbilityType != AbilityOverTimeTypes::Stun) return false;
  MaxTurnsLeft = std::min(MaxTurnsLeft + Constants::MAX_GARBAGE_TURNS, Constants::MAX_GARBAGE_TURNS);
  // Turns add up to the cap: with a cap of 10, 7 left plus 5 new gives 10.
  TurnsLeft = std::min(TurnsLeft + effect.TurnsLeft, Constants::MAX_GARBAGE_TURNS);
  return true;
}

void ComponentStun::SendActivation(bool activate, uint8_t affectedSide, int receiver) const {
  GameRoom->SendToPlayer(*Packet::Create(MessageCode::StunResponse, affectedSide, activate, TurnsLeft),
                         receiver);
}

}  // namespace tarvocore
