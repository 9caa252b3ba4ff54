#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "core/combat/ability.h"
#include "core/combat/ability_component_over_time.h"
#include "core/combat/components/instant_components.h"
#include "core/combat/player_loadout.h"
#include "core/combat/skill_charge_holder.h"
#include "core/combat/skill_id.h"
#include "core/data/constants.h"

namespace tarvocore {

class BattleData;
class CharacterDatabaseElement;
class CombatRoom;
class Peer;

/// The referee's state of one side of a match: health, skills and their charge, the effects that wait for
/// their animation, and those that last. Health is in internal units.
/// It has no lock: it is used under the room's. Its skills refer to the room and to the opponent.
class Player {
 public:
  using EffectList = std::vector<std::unique_ptr<AbilityComponentOverTime>>;

  explicit Player(int playerIndex) : Player(nullptr, playerIndex) {}
  Player(std::shared_ptr<Peer> owner, int playerIndex);
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Who plays this side; filled in before the room is entered.
  std::shared_ptr<Peer> Owner;  ///< Null in an in-process match.
  std::string PlayFabId;
  std::string playerDisplayName;
  int playerRankPoints = 0;
  int currentRankIndex = 0;
  std::string SelectedArena;
  PlayerLoadout loadout;

  // Kept by the room.
  const CharacterDatabaseElement* CharacterData = nullptr;
  int GemPairsDroppedCounter = 0;
  std::string CurrentBoard;

  /// By SkillID; empty for a skill that this side does not have.
  std::array<std::optional<SkillChargeHolder>, ToIndex(SkillID::NumberOfSkills)> SkillCharges;

  uint8_t PlayerIndex() const { return playerIndex; }
  float GarbageMultiplier() const { return loadout.GarbageMultiplier; }

  // Setting up, once CharacterData is set. A loadout that the title data cannot serve throws
  // std::invalid_argument, a skill that cannot be built TitleDataError.

  void SetInitialHealth(float modifier);
  void SetupPlayerAbilities(CombatRoom& room, Player& opponent);

  // Health.

  int Health() const { return health; }
  int MaxHealth() const { return maxHealth; }
  /// A negative damage heals, up to the maximum. Health may fall below 0.
  void ApplyHealthChange(int damage) { SetHealth(health - damage); }
  /// Returns the change.
  int SetHealth(int newHealth);

  /// Notes a change for the next report to the games; damage counts positive.
  void CacheHealthChange(int amount) { HealthChanges.push_back(amount); }
  /// Takes the total of the noted changes.
  int SumHealthChanges();

  /// An amount after both sides' buffs and `extraMultiplier`, which is in PercentMultiplier units.
  static int GetModifiedDamage(const Player& giver, const Player& receiver, int damage, int extraMultiplier);
  int GetModifiedHeal(int amount, int extraMultiplier, bool applyModifiers) const;

  // Skills.

  /// Null for a skill that this side does not have.
  const Ability* GetAbility(SkillID id) const;
  int GetAffinitySkillLevel(GemColorCode color) const;

  /// Decides the effect of `uses` uses of a skill now, notes its health changes, and queues it for
  /// TriggerEffect. An equipped skill brings the affinity skill of `affinityLevel` along, unless that is -1.
  void QueueAbilityAction(SkillID id, int affinityLevel, int uses);
  void QueueNormalAttack(SkillID attack);

  /// Performs the oldest effect of a queue. The number comes from a peer: one that names no queue is ignored.
  void TriggerEffect(int queueIndex);

  // Lasting effects.

  /// Oldest first.
  const EffectList& CurrentEffects() const { return currentEffects; }
  void AddEffect(std::unique_ptr<AbilityComponentOverTime> effect);
  /// Ticks the effects and drops those that expire.
  void ProcessEndOfTurn();
  bool IsBlocking() const;
  bool AreDualSkillsUnlocked() const;

 private:
  const AbilityDatabaseElement& RequireSkill(const std::string& id) const;
  int AtLevel(const std::vector<int>& table) const;
  void SetupSkill(SkillID id, const AbilityDatabaseElement& skill, const AbilityDatabaseElement& charging,
                  int levelIndex);
  void SetupSlot(int slot);

  void AddTriggeredEffect(SkillID queue, const AbilityComponent& component, int uses, bool withAffinity);
  int SumOverEffects(int (AbilityComponentOverTime::*multiplier)() const) const;

  uint8_t playerIndex;
  const BattleData* data = nullptr;
  int health = 0;
  int maxHealth = 0;
  std::vector<int> HealthChanges;

  /// By SkillID: the equipped skills, the super, the support skills and the affinity skills.
  std::array<std::optional<Ability>, ToIndex(SkillID::Count)> abilities;
  ComponentNormalAttack NormalAttackInfo;
  int LightAttackDMG = 0;
  int MediumAttackDMG = 0;
  int HeavyAttackDMG = 0;

  std::array<std::queue<std::unique_ptr<AbilityComponent>>, ToIndex(SkillID::Count)> CurrentTriggeredEffects;
  EffectList currentEffects;
};

}  // namespace tarvocore
