#pragma once

namespace tarvocore {

/// A skill of one side, which is also the number of the queue in which its effects wait.
enum class SkillID {
  SkillA,
  SkillB,
  SkillSuper,
  SkillSupportA,
  SkillSupportB,
  NumberOfSkills,
  NormalAttackLight,
  NormalAttackMedium,
  NormalAttackHeavy,
  ClearBoardEvent,
  SkillAffinity1,
  SkillAffinity2,
  SkillAffinity3,
  Count,
};

constexpr int ToIndex(SkillID id) {
  return static_cast<int>(id);
}

constexpr bool IsRegularSkill(SkillID id) {
  return id == SkillID::SkillA || id == SkillID::SkillB;
}
constexpr bool IsSuperSkill(SkillID id) {
  return id == SkillID::SkillSuper;
}
constexpr bool IsSupportSkill(SkillID id) {
  return id == SkillID::SkillSupportA || id == SkillID::SkillSupportB;
}
constexpr bool IsAffinitySkill(SkillID id) {
  return id >= SkillID::SkillAffinity1 && id <= SkillID::SkillAffinity3;
}

/// The affinity skill of a level from 0 to 2.
constexpr SkillID AffinitySkillID(int affinityLevel) {
  return static_cast<SkillID>(ToIndex(SkillID::SkillAffinity1) + affinityLevel);
}

enum class AbilityComponentType;

/// The kinds of effect that last for some turns.
enum class AbilityOverTimeTypes {
  Stun,
  HealOverTime,
  DamageOverTime,
  DamageBuff,
  DefenseBuff,
  HealBuff,
  Block,
  Unlock,
  None,
};

/// The lasting effect that a skill's component leaves; `None` for one that acts at once.
AbilityOverTimeTypes GetAbilityOverTimeType(AbilityComponentType type);

}  // namespace tarvocore
