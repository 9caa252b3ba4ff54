/*
 * Works out direct hits and heals when a skill is queued and applies them when its animation
 * triggers. The amount is fixed at queueing, so a block or buff that changes in between does not
 * alter it.
 */
#include "core/combat/components/instant_components.h"

#include "base/random_source.h"
#include "core/combat/combat_room.h"
#include "core/combat/player.h"

namespace tarvocore {

void ComponentDirectDamage::CalculateEffectsImpl() {
  CurrentDamageAmount =
      OtherPlayer->IsBlocking()
          ? 0
          : Player::GetModifiedDamage(*CallingPlayer, *OtherPlayer, UnmodifiedDamage(), ExtraMultiplier);
}

void ComponentDirectDamage::CacheHealthChangesImpl() {
  if (CurrentDamageAmount != 0) OtherPlayer->CacheHealthChange(CurrentDamageAmount);
}

void ComponentDirectDamage::PerformAction() {
  OtherPlayer->ApplyHealthChange(CurrentDamageAmount);
}

// Runs within CalculateEffectsImpl, before Multiply, so several uses share one draw: three uses
// that draw 40 deal 120.
int ComponentRandomDamage::UnmodifiedDamage() const {
  return RandomDamageAmount[GameRoom->Random().Range(0, static_cast<int>(RandomDamageAmount.size()))];
}

void ComponentHeal::CalculateEffectsImpl() {
  CurrentHealAmount = CallingPlayer->GetModifiedHeal(BaseHealAmount, ExtraMultiplier, true);
}

void ComponentHeal::CacheHealthChangesImpl() {
  if (CurrentHealAmount != 0) CallingPlayer->CacheHealthChange(-CurrentHealAmount);
}

void ComponentHeal::PerformAction() {
  CallingPlayer->ApplyHealthChange(-CurrentHealAmount);
}

}  // namespace tarvocore
