#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/rules/gem_color_code.h"

namespace tarvo {
class Fields;
}

namespace tarvocore {

class AbilityDatabaseElement;
class BattleData;
class PvpRank;

/// Levels count from 1, their tables from 0; level 0 reads as level 1.
constexpr int LevelToIndex(int level) {
  return level > 1 ? level - 1 : 0;
}

enum class CharacterAlignment { GOOD, BAD };

enum class CharacterGender { MALE, FEMALE };

/// One entry of the title data "CharacterList", owned by the CharacterDatabase.
class CharacterDatabaseElement {
 public:
  std::string ID;
  std::string Name;
  std::string Icon;
  std::string IP_ID;  ///< The group that the character belongs to; a text key.
  CharacterAlignment Alignment = CharacterAlignment::GOOD;
  CharacterGender Gender = CharacterGender::MALE;
  std::vector<std::string> Skin_IDs;  ///< Without the base skin, which has the character's id.
  bool Released = false;
  std::string UnlockRankID;
  std::string AI_ID;

  // Ratings for the description screen.
  int PowerMeter = 0;
  int HealthMeter = 0;
  int DifficultyMeter = 0;

  std::vector<std::string> Skills;  ///< Those that can be equipped.
  std::string Super;
  std::string SupportSkill;
  std::vector<std::string> AffinitySkills;  ///< By affinity level.
  std::vector<GemColorCode> Affinity;
  std::vector<GemColorCode> DropPattern;  ///< The colours of the counter gems that the character sends.

  // By level, in internal units.
  std::vector<int> HP;
  std::vector<int> LightAttackDMG;
  std::vector<int> MediumAttackDMG;
  std::vector<int> HeavyAttackDMG;

  void Describe(tarvo::Fields& fields);

  /// Any skill of the database, whoever it belongs to; null when there is none.
  const AbilityDatabaseElement* GetSkill(std::string_view skillID) const;
  const AbilityDatabaseElement* GetSuper() const { return GetSkill(Super); }
  const AbilityDatabaseElement* GetSupportSkill() const { return GetSkill(SupportSkill); }
  /// A level beyond either end gives the skill at that end.
  const AbilityDatabaseElement* GetAffinitySkill(int affinityLevel) const;

  GemColorCode GetPrimaryAffinity() const { return Affinity.empty() ? GemColorCode::N : Affinity.front(); }
  bool HasAffinity(GemColorCode color) const;

  /// The drop pattern as colour indices.
  std::vector<int> DropPatternIntValue() const;

  // The values that the player reads, at a level counted from 1; 0 beyond the table.
  int GetHP(int level) const { return Shown(HP, level); }
  int GetLightAttackDMG(int level) const { return Shown(LightAttackDMG, level); }
  int GetMediumAttackDMG(int level) const { return Shown(MediumAttackDMG, level); }
  int GetHeavyAttackDMG(int level) const { return Shown(HeavyAttackDMG, level); }

  /// A character whose UnlockRankID names no rank is always unlocked.
  bool IsUnlockedAtRank(const PvpRank* rank) const;

 private:
  friend class CharacterDatabase;

  int Shown(const std::vector<int>& table, int level) const;

  const BattleData* data = nullptr;
};

}  // namespace tarvocore
