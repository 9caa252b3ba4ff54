#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/rules/gem_color_code.h"

namespace tarvo {
class Fields;
}

namespace tarvocore {

struct GameplayConstants;

enum class AbilityClass { NORMAL, SUPER, ASSIST, AFFINITY };

enum class AbilityTarget { ENEMY, SELF, SELFENEMY, NONE };

enum class SkillChargeType {
  Simultaneous,  ///< Every qualifying power gem gives one use.
  Cumulative,    ///< Charge adds up, and a use spends all of it.
};

/// The effects that a skill is made of; docs/title_data.md says which parameters each one reads.
enum class AbilityComponentType {
  DMG,
  DOT,
  HEAL,
  HOT,
  DIS,
  DMG_BUFF,
  DEF_BUFF,
  HEAL_BUFF,
  DMGR,
  BLOCK,
  UNLOCK
};

/// One entry of the title data "SkillList", owned by the CharacterDatabase.
class AbilityDatabaseElement {
 public:
  static constexpr int INVALID_MULTIPLIER = -1;

  /// One effect of a skill with its values at one level, in internal units.
  class SkillInfo {
   public:
    AbilityComponentType type;
    std::vector<int> values;

    SkillInfo(AbilityComponentType type, std::vector<int> values, const GameplayConstants& constants);

    /// The value at `index` as the player reads it, scaled by a multiplier from GetEffectMultiplier.
    int GetDisplay(int index, int multiplier = INVALID_MULTIPLIER) const;

   private:
    const GameplayConstants* constants;
  };

  std::string Id;
  AbilityClass Class = AbilityClass::NORMAL;
  std::string DisplayName;       ///< Text key.
  std::string DisplayNamePart1;  ///< Text keys: the name over two lines, for the cut-scene.
  std::string DisplayNamePart2;
  std::string Description;  ///< Text key.
  std::string IP_ID;
  std::string Icon;
  std::string SelectScreenIcon;
  std::string AnimType;
  int Rarity = 0;

  SkillChargeType ChargeType = SkillChargeType::Simultaneous;
  /// One entry: the charge to collect. Two: the sides of the smallest power gem that charges the skill.
  std::vector<int> ChargeData;
  GemColorCode Color = GemColorCode::R;
  std::string ActivationMethod;  ///< "Auto" fires the skill as soon as it is charged.

  /// The first entry names the effects, joined by "-".
  std::vector<std::string> TaggedComponents;
  /// The effects' parameters by level; a table of one entry serves every level.
  std::vector<int> Data1;
  std::vector<int> Data2;
  std::vector<int> Data3;
  std::vector<int> Data4;
  float Duration = 0;
  AbilityTarget Target = AbilityTarget::ENEMY;

  void Describe(tarvo::Fields& fields);

  /// The words of TaggedComponents as they are written. Throws TitleDataError when there is no entry.
  std::vector<std::string> GetTags() const;

  /// The skill's effects at a level counted from 0, without those whose values the tables do not hold.
  std::vector<SkillInfo> GetSkillInfo(int level) const;

  /// The strength of a support skill that is charged by power gems of this size, in PercentMultiplier units.
  static int GetEffectMultiplier(std::span<const int> chargeCost, const GameplayConstants& constants);

  /// The tuning of the title data that this skill came with.
  const GameplayConstants& Tuning() const { return *constants; }

 private:
  friend class CharacterDatabase;

  const GameplayConstants* constants = nullptr;
};

}  // namespace tarvocore
