#pragma once

#include "core/combat/ability_component_over_time.h"

namespace tarvocore {

/// A lasting bonus for the side that uses it. Unlike other effects it starts as soon as its skill fires, so
/// it already counts for the hits of the same explosion; several uses fired as one are no stronger than one.
class ComponentBuff : public AbilityComponentOverTime {
 public:
  using AbilityComponentOverTime::AbilityComponentOverTime;

  void PerformAction() override {}

 private:
  void CalculateEffectsImpl() override { Start(); }
  void MultiplyImpl(int) override {}
};

/// Raises the damage that its side deals.
class ComponentDamageBuff final : public Cloneable<ComponentDamageBuff, ComponentBuff> {
 public:
  ComponentDamageBuff(int multiplier, int turns)
      : Cloneable(AbilityOverTimeTypes::DamageBuff, turns), DamageMultiplier(multiplier) {}

  int GetDamageMultiplier() const override { return DamageMultiplier; }

 private:
  int DamageMultiplier;
};

/// Lowers the damage that its side takes.
class ComponentDefenseBuff final : public Cloneable<ComponentDefenseBuff, ComponentBuff> {
 public:
  ComponentDefenseBuff(int multiplier, int turns)
      : Cloneable(AbilityOverTimeTypes::DefenseBuff, turns), DefenseMultiplier(multiplier) {}

  int GetDefenseMultiplier() const override { return -DefenseMultiplier; }

 private:
  int DefenseMultiplier;
};

/// Raises the healing that its side gets.
class ComponentHealBuff final : public Cloneable<ComponentHealBuff, ComponentBuff> {
 public:
  ComponentHealBuff(int multiplier, int turns)
      : Cloneable(AbilityOverTimeTypes::HealBuff, turns), HealMultiplier(multiplier) {}

  int GetHealMultiplier() const override { return HealMultiplier; }

 private:
  int HealMultiplier;
};

}  // namespace tarvocore
