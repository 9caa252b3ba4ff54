#pragma once

#include "core/combat/ability_component_over_time.h"

namespace tarvocore {

/// Hurts the other side at the end of each of its turns. A block does not stop it.
class ComponentDamageOverTime final : public Cloneable<ComponentDamageOverTime, AbilityComponentOverTime> {
 public:
  ComponentDamageOverTime(int damagePerTurn, int turns)
      : Cloneable(AbilityOverTimeTypes::DamageOverTime, turns), CurrentDamageAmount(damagePerTurn) {}

 private:
  Player& AffectedPlayer() const override { return *OtherPlayer; }
  void MultiplyImpl(int uses) override { CurrentDamageAmount *= uses; }
  void PerformEndOfTurnAction() override;

  int CurrentDamageAmount;
};

/// Heals its side at the end of each turn.
class ComponentHealOverTime final : public Cloneable<ComponentHealOverTime, AbilityComponentOverTime> {
 public:
  ComponentHealOverTime(int healPerTurn, int turns)
      : Cloneable(AbilityOverTimeTypes::HealOverTime, turns), CurrentHealAmount(healPerTurn) {}

 private:
  void MultiplyImpl(int uses) override { CurrentHealAmount *= uses; }
  void PerformEndOfTurnAction() override;

  int CurrentHealAmount;
};

/// Turns the other side's power gems into counter gems. That happens on the board; the referee keeps the stun
/// only for the status messages, and merges further stuns into it.
class ComponentStun final : public Cloneable<ComponentStun, AbilityComponentOverTime> {
 public:
  explicit ComponentStun(int turns) : Cloneable(AbilityOverTimeTypes::Stun, turns) {}

  bool ApplyExtraEffect(const AbilityComponentOverTime& effect) override;

 private:
  Player& AffectedPlayer() const override { return *OtherPlayer; }
  void MultiplyImpl(int uses) override { MaxTurnsLeft *= uses; }
  void SendActivation(bool activate, uint8_t affectedSide, int receiver) const override;
};

/// Shields its side from direct damage.
class ComponentBlock final : public Cloneable<ComponentBlock, AbilityComponentOverTime> {
 public:
  explicit ComponentBlock(int turns) : Cloneable(AbilityOverTimeTypes::Block, turns) {}

  bool IsBlocking() const override { return true; }

 private:
  void MultiplyImpl(int uses) override { MaxTurnsLeft *= uses; }
};

/// Lets the locked halves of its side's dual skills act.
class ComponentUnlockDualComponent final
    : public Cloneable<ComponentUnlockDualComponent, AbilityComponentOverTime> {
 public:
  explicit ComponentUnlockDualComponent(int turns) : Cloneable(AbilityOverTimeTypes::Unlock, turns) {}

  bool GetUnlocksDualComponents() const override { return true; }

 private:
  void MultiplyImpl(int) override {}
};

}  // namespace tarvocore
