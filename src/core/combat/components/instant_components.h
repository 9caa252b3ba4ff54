#pragma once

#include <array>

#include "core/combat/ability_component.h"

namespace tarvocore {

/// What the hits have in common: a block stops them, buffs scale them, and they land on the other side.
class ComponentDirectDamage : public AbilityComponentTriggered {
 public:
  explicit ComponentDirectDamage(int amount = 0) : CurrentDamageAmount(amount) {}

  void PerformAction() override;

 protected:
  /// The damage of this firing before any modifier.
  virtual int UnmodifiedDamage() const = 0;

  void CalculateEffectsImpl() override;
  void MultiplyImpl(int uses) override { CurrentDamageAmount *= uses; }
  void CacheHealthChangesImpl() override;

  int CurrentDamageAmount;
};

/// A skill's hit of a fixed strength.
class ComponentDamage final : public Cloneable<ComponentDamage, ComponentDirectDamage> {
 public:
  explicit ComponentDamage(int amount) : Cloneable(amount), BaseDamageAmount(amount) {}

 private:
  int UnmodifiedDamage() const override { return BaseDamageAmount; }

  int BaseDamageAmount;
};

/// A skill's hit of one of four strengths, drawn once for each firing.
class ComponentRandomDamage final : public Cloneable<ComponentRandomDamage, ComponentDirectDamage> {
 public:
  explicit ComponentRandomDamage(const std::array<int, 4>& candidates) : RandomDamageAmount(candidates) {}

 private:
  int UnmodifiedDamage() const override;

  std::array<int, 4> RandomDamageAmount;
};

/// The hit that an ordinary explosion earns.
class ComponentNormalAttack final : public Cloneable<ComponentNormalAttack, ComponentDirectDamage> {
 public:
  int Damage = 0;

 private:
  int UnmodifiedDamage() const override { return Damage; }
  void MultiplyImpl(int) override {}
};

/// Restores health to the side that uses it.
class ComponentHeal final : public Cloneable<ComponentHeal, AbilityComponentTriggered> {
 public:
  explicit ComponentHeal(int amount) : BaseHealAmount(amount), CurrentHealAmount(amount) {}

  void PerformAction() override;

 private:
  void CalculateEffectsImpl() override;
  void MultiplyImpl(int uses) override { CurrentHealAmount *= uses; }
  void CacheHealthChangesImpl() override;

  int BaseHealAmount;
  int CurrentHealAmount;
};

}  // namespace tarvocore
