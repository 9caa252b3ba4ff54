/*
 * Turns skill uses into health changes in two stages. Queueing clones a component, fixes its
 * amount and notes the change for the next report; TriggerEffect later performs the oldest entry
 * of that queue, and that is when health moves. Lasting effects enter through AddEffect, tick in
 * ProcessEndOfTurn, and feed the sums and flags that later calculations read. SetupPlayerAbilities
 * has to run before skills are queued, because the percentages come from data, which is null until
 * then.
 */
#include "core/combat/player.h"

#include <algorithm>
#include <numeric>

#include "core/data/battle_data.h"

namespace tarvocore {

int Player::SetHealth(int newHealth) {
  const int before = health;
  health = std::min(newHealth, maxHealth);
  return health - before;
}

int Player::SumHealthChanges() {
  const int sum = std::accumulate(HealthChanges.begin(), HealthChanges.end(), 0);
  HealthChanges.clear();
  return sum;
}

// With a PercentMultiplier of 100, damage 50, buffs of +20 and -30 and an extraMultiplier of 150,
// buffed is 90, factor 135 and the result 67. Both divisions drop the fraction. The floor at 0
// keeps strong defence from turning a hit into healing, and the 64-bit products keep large values
// from overflowing.
int Player::GetModifiedDamage(const Player& giver, const Player& receiver, int damage, int extraMultiplier) {
  const int64_t whole = giver.data->Gameplay.PercentMultiplier;
  const int64_t buffed = whole + giver.SumOverEffects(&AbilityComponentOverTime::GetDamageMultiplier) +
                         receiver.SumOverEffects(&AbilityComponentOverTime::GetDefenseMultiplier);
  const int64_t factor = std::max<int64_t>(extraMultiplier * buffed / whole, 0);
  return static_cast<int>(damage * factor / whole);
}

int Player::GetModifiedHeal(int amount, int extraMultiplier, bool applyModifiers) const {
  if (!applyModifiers) return amount;
  const int64_t whole = data->Gameplay.PercentMultiplier;
  const int64_t buffed = whole + SumOverEffects(&AbilityComponentOverTime::GetHealMultiplier);
  const int64_t factor = extraMultiplier * buffed / whole;
  return static_cast<int>(amount * factor / whole);
}

const Ability* Player::GetAbility(SkillID id) const {
  if (id < SkillID::SkillA || id >= SkillID::Count) return nullptr;
  const std::optional<Ability>& ability = abilities[ToIndex(id)];
  return ability ? &*ability : nullptr;
}

int Player::GetAffinitySkillLevel(GemColorCode color) const {
  return loadout.GetAffinitySkillLevel(color, data->CharacterDB);
}

void Player::QueueAbilityAction(SkillID id, int affinityLevel, int uses) {
  const Ability* ability = id <= SkillID::SkillSupportB ? GetAbility(id) : nullptr;
  if (!ability) return;
  const bool earnsAffinity = IsRegularSkill(id) && affinityLevel >= 0;
  const Ability* affinity = earnsAffinity ? GetAbility(AffinitySkillID(affinityLevel)) : nullptr;
  // The flag is set only when an affinity effect really follows in the same queue; otherwise
  // TriggerEffect would pull the next, unrelated effect forward.
  AddTriggeredEffect(id, *ability->Component, uses, affinity != nullptr);
  if (affinity) AddTriggeredEffect(id, *affinity->Component, uses, false);
}

void Player::QueueNormalAttack(SkillID attack) {
  switch (attack) {
    case SkillID::NormalAttackLight:
      NormalAttackInfo.Damage = LightAttackDMG;
      break;
    case SkillID::NormalAttackMedium:
      NormalAttackInfo.Damage = MediumAttackDMG;
      break;
    case SkillID::NormalAttackHeavy:
      NormalAttackInfo.Damage = HeavyAttackDMG;
      break;
    default:
      NormalAttackInfo.Damage = 0;
  }
  AddTriggeredEffect(attack, NormalAttackInfo, 1, false);
}

void Player::AddTriggeredEffect(SkillID queue, const AbilityComponent& component, int uses,
                                bool withAffinity) {
  // The order matters: calculating overwrites the amount, multiplying scales it, and caching must
  // see the final figure. Rounding comes before the uses, so 67.5 becomes 67 and two uses give
  // 134.
  std::unique_ptr<AbilityComponent> effect = component.Clone();
  effect->WithAffinity = withAffinity;
  effect->CalculateEffects();
  effect->Multiply(uses);
  effect->CacheHealthChanges();
  CurrentTriggeredEffects.at(ToIndex(queue)).push(std::move(effect));
}

void Player::TriggerEffect(int queueIndex) {
  if (queueIndex < 0 || queueIndex >= std::ssize(CurrentTriggeredEffects)) return;
  auto& queue = CurrentTriggeredEffects[queueIndex];
  if (queue.empty()) return;
  // The effect leaves the queue before the nested call, which would otherwise find this emptied
  // entry at the front.
  const std::unique_ptr<AbilityComponent> effect = std::move(queue.front());
  queue.pop();
  // The affinity skill stands right behind its skill and lands first.
  if (effect->WithAffinity) TriggerEffect(queueIndex);
  effect->PerformAction();
}

void Player::AddEffect(std::unique_ptr<AbilityComponentOverTime> effect) {
  for (const auto& active : currentEffects) {
    // The first active effect that accepts the new one absorbs it, and the new object is then
    // destroyed.
    if (active->ApplyExtraEffect(*effect)) return;
  }
  currentEffects.push_back(std::move(effect));
}

void Player::ProcessEndOfTurn() {
  // Running backwards lets an erase shift only effects that have already ticked.
  for (auto index = std::ssize(currentEffects) - 1; index >= 0; --index) {
    if (currentEffects[index]->TurnProgress()) currentEffects.erase(currentEffects.begin() + index);
  }
}

bool Player::IsBlocking() const {
  return std::ranges::any_of(currentEffects, &AbilityComponentOverTime::IsBlocking);
}

bool Player::AreDualSkillsUnlocked() const {
  return std::ranges::any_of(currentEffects, &AbilityComponentOverTime::GetUnlocksDualComponents);
}

int Player::SumOverEffects(int (AbilityComponentOverTime::*multiplier)() const) const {
  int sum = 0;
  for (const auto& effect : currentEffects) {
    sum += std::invoke(multiplier, effect);
  }
  return sum;
}

}  // namespace tarvocore
