#pragma once

#include "core/data/battle_data.h"
#include "core/progression/player_character.h"
#include "core/progression/reward.h"

namespace tarvocore {

/// The step from one character level to the next. At level 0 it is the unlock.
struct CharacterLevelDefinition {
  int Level = 0;
  int FragmentsNeeded = 0;
  int SoftCurrencyNeeded = 0;

  void Describe(tarvo::Fields& fields);
};

/// The step from one skill level to the next. At level 0 it is the unlock.
struct SkillLevelDefinition {
  int Level = 0;
  int FragmentsNeeded = 0;
  int SoftCurrencyNeeded = 0;
  int XPGivenToCharacter = 0;

  void Describe(tarvo::Fields& fields);
};

struct PlayerLevelDefinition {
  int Level = 0;
  int XPNeeded = 0;
  std::optional<Reward> Reward1;
  std::optional<Reward> Reward2;
  std::optional<Reward> Reward3;

  void Describe(tarvo::Fields& fields);
};

/// The level tables: one row for each rarity, whose last entry stands for the maximum level. The game holds
/// one for the whole run and the server one with its title data. A rarity without a row counts as maxed.
class ProgressionDataManager {
 public:
  /// Replaces all three tables; a missing key leaves its table empty. A malformed one throws a `JsonError`
  /// that names it.
  void Initialize(const TitleDataLookup& titleData);

  bool IsMaxCharacterLevel(const PlayerCharacter& character) const;
  /// Null beyond the row.
  const CharacterLevelDefinition* GetCharacterLevelDefinition(const PlayerCharacter& character) const;

  bool IsMaxSkillLevel(const PlayerCharacterSkill& skill) const;
  /// The last entry beyond the row, and an empty one without a row.
  SkillLevelDefinition GetSkillLevelDefinition(const PlayerCharacterSkill& skill) const;
  /// 0 for a skill that the database lacks.
  int GetMaxSkillLevel(std::string_view skillId, const CharacterDatabase& database) const;

  bool IsMaxPlayerLevel(int level) const;
  /// Levels count from 1. Null outside the table.
  const PlayerLevelDefinition* GetPlayerLevelDefinition(int level) const;

  std::vector<PlayerLevelDefinition> PlayerProgressionDefinition;
  std::vector<std::vector<CharacterLevelDefinition>> CharacterProgressionDefinition;
  std::vector<std::vector<SkillLevelDefinition>> SkillProgressionDefinition;
};

}  // namespace tarvocore
