#pragma once

#include <cstdint>

#include "core/combat/ability_component.h"
#include "core/combat/skill_id.h"

namespace tarvocore {

/// An effect that lasts. Starting it puts a clone among the affected side's CurrentEffects, where it ticks at
/// the end of each of that side's turns.
class AbilityComponentOverTime : public AbilityComponentTriggered {
 public:
  AbilityComponentOverTime(AbilityOverTimeTypes type, int turns)
      : AbilityType(type), MaxTurnsLeft(turns), TurnsLeft(turns) {}

  AbilityOverTimeTypes AbilityType;
  int MaxTurnsLeft;  ///< The duration that the games show beside the turns left.
  int TurnsLeft;

  int GetMaxTurn() const { return MaxTurnsLeft; }
  int GetTurnsLeft() const { return TurnsLeft; }

  void PerformAction() override { Start(); }

  /// Runs one turn; true when the effect has expired.
  bool TurnProgress();

  /// Offers this active effect a new one; true when it has absorbed it.
  virtual bool ApplyExtraEffect(const AbilityComponentOverTime&) { return false; }

  // What the effect does for the side that holds it. Multipliers are in PercentMultiplier units.
  virtual bool IsBlocking() const { return false; }
  virtual bool GetUnlocksDualComponents() const { return false; }
  virtual int GetDamageMultiplier() const { return 0; }
  virtual int GetDefenseMultiplier() const { return 0; }
  virtual int GetHealMultiplier() const { return 0; }

 protected:
  void Start();

  virtual Player& AffectedPlayer() const { return *CallingPlayer; }
  virtual void PerformEndOfTurnAction() {}

  /// Tells one game about the effect; `affectedSide` counts as that game does, 0 for its own side.
  virtual void SendActivation(bool activate, uint8_t affectedSide, int receiver) const {
    CreateAndSendDefaultSkillPacket(activate, affectedSide, receiver);
  }

 private:
  void AddEffectOverTime() const;
  void SendPacketToToggleAbility(bool activate) const;
  void CreateAndSendDefaultSkillPacket(bool activate, uint8_t affectedSide, int receiver) const;
};

}  // namespace tarvocore
