/*
 * Keeps, for each over-time type that the match's skills can leave on this character, the effect
 * components that show it. Initialize fills that map from both loadouts: the character's own
 * skills supply the types that stay on their user, the opponent's skills the others. Started types
 * are kept in a separate list, where one type may stand several times.
 */
#include "game/battle/character/character_state_effects_controller.h"

#include "core/combat/player_loadout.h"
#include "game/backend/game_data.h"
#include "game/battle/character/character_state_effect.h"

namespace tarvo {

bool CharacterStateEffectsController::EffectAppliesToSelf(Type stateEffectType) {
  switch (stateEffectType) {
    case Type::HealOverTime:
    case Type::DamageBuff:
    case Type::DefenseBuff:
    case Type::HealBuff:
    case Type::Block:
    case Type::Unlock:
      return true;
    // Types without a case count as left on the opponent, so a new one that stays on its user
    // needs a case above.
    default:
      return false;
  }
}

void CharacterStateEffectsController::Initialize(BattleCharacterController& character,
                                                 const tarvocore::PlayerLoadout& self,
                                                 const tarvocore::PlayerLoadout& opponent) {
  // Must come before the map is cleared, because StopEffect finds the components to stop through
  // it.
  StopAllEffects();
  stateEffects.clear();
  const auto& database = GameData::CharacterDB();
  InitializeHelper(character, self.GetSkills(database), true);
  InitializeHelper(character, self.GetSupportSkills(database), true);
  InitializeHelper(character, opponent.GetSkills(database), false);
  InitializeHelper(character, opponent.GetSupportSkills(database), false);
}

void CharacterStateEffectsController::InitializeHelper(
    BattleCharacterController& character,
    const std::vector<const tarvocore::AbilityDatabaseElement*>& abilities, bool appliesToSelf) {
  const auto& table = PuzzleDefinition::Instance()->stateEffects;
  for (const auto* ability : abilities) {
    if (!ability) continue;
    for (const auto& component : ability->GetSkillInfo(0)) {
      const Type type = tarvocore::GetAbilityOverTimeType(component.type);
      // An opponent's Stun passes, as both sides are false; an opponent's HealBuff is dropped,
      // since it stays on the opponent.
      if (type == Type::None || EffectAppliesToSelf(type) != appliesToSelf) continue;
      // The type gets an entry even if the table has no effect for it, so StartEffect accepts it
      // and IsEffectActive can report it.
      stateEffects.try_emplace(type);
      const auto entry = std::ranges::find(table, type, &PuzzleDefinition::StateEffect::effectType);
      if (entry != table.end()) AddEffect(character, *entry);
    }
  }
}

void CharacterStateEffectsController::AddEffect(BattleCharacterController& character,
                                                const PuzzleDefinition::StateEffect& effectData) {
  // Relies on the order of the enum: only types from Stun to Unlock get a component.
  if (effectData.effectType < Type::Stun || effectData.effectType > Type::Unlock) return;
  auto& effect = GetNode().Add<CharacterStateEffect>();
  effect.Initialize(character, effectData);
  stateEffects[effectData.effectType].push_back(effect);
}

void CharacterStateEffectsController::StartEffect(Type effectType) {
  if (!stateEffects.contains(effectType)) return;
  currentlyActiveStates.push_back(effectType);
  for (const auto& effect : stateEffects[effectType]) {
    effect->StartEffect();
  }
}

void CharacterStateEffectsController::StopEffect(Type effectType) {
  const auto started = std::ranges::find(currentlyActiveStates, effectType);
  if (started == currentlyActiveStates.end()) return;
  currentlyActiveStates.erase(started);
  for (const auto& effect : stateEffects[effectType]) {
    effect->StopEffect();
  }
}

void CharacterStateEffectsController::StopAllEffects() {
  while (!currentlyActiveStates.empty()) {
    // Each call erases one entry of the last type, which is certain to be found, so the loop ends.
    // The type is passed by value and outlives the erased entry.
    StopEffect(currentlyActiveStates.back());
  }
}

void CharacterStateEffectsController::HideEffects(bool hide) {
  for (const auto& [type, effects] : stateEffects) {
    for (const auto& effect : effects) {
      effect->HideEffects(hide);
    }
  }
}

bool CharacterStateEffectsController::IsEffectActive(Type stateEffectType) const {
  return std::ranges::count(currentlyActiveStates, stateEffectType) > 0;
}

}  // namespace tarvo
