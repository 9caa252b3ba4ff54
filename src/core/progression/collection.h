#pragma once

#include "core/combat/player_loadout.h"
#include "core/progression/progression_data_manager.h"

namespace tarvocore {

/// One applied skill level-up. The server reads only the two ids and works the rest out again.
struct SkillLevelUpRequest {
  std::string SkillUpdatedID;
  std::string CharacterUpdatedID;
  int CurrencySpent = 0;
  int FragmentsSpent = 0;
  int BlankFragmentsSpent = 0;
  int CharacterFragmentsObtained = 0;

  /// Several lines, for the diagnostic log.
  std::string ToString() const;

  void Describe(tarvo::Fields& fields);
};

/// The result of "levelUpSkills".
struct SkillLevelUpResponse {
  CharacterSkillMap UpdatedSkills;
  CharacterMap UpdatedCharacters;
  int CurrencySpentTotal = 0;
  int BlankFragmentsUsed = 0;

  void Describe(tarvo::Fields& fields);
};

/// The result of "setCharacterData".
struct LoadoutUpdateResult {
  std::optional<PlayerLoadout> ActivePlayerLoadout;
  /// Empty when the line-up was accepted.
  std::string ValidationError;

  void Describe(tarvo::Fields& fields);
};

/// The rules by which a player's characters and skills change. The server applies them to the stored records
/// and the game to its copies, so the two agree. A short-lived view: it owns nothing and touches no balance.
class Collection {
 public:
  Collection(CharacterMap& characters, CharacterSkillMap& skills, const ProgressionDataManager& levels,
             const CharacterDatabase& database)
      : characters(characters), skills(skills), levels(levels), database(database) {}

  /// Null when the player has no such record.
  PlayerCharacter* FindCharacter(const std::string& characterId) const;
  PlayerCharacterSkill* FindSkill(const std::string& characterId, const std::string& skillId) const;

  /// True only when the fragments unlock the character, which unlocks its two default skills too.
  bool AddFragmentsToCharacter(const std::string& characterId, int amount) const;
  /// True only when the fragments unlock the skill, which is then equipped if a slot is empty.
  bool AddFragmentsToSkill(const std::string& characterId, const std::string& skillId, int amount) const;
  /// Puts a character and its default skills at level 1, at no cost.
  void UnlockCharacter(PlayerCharacter& character) const;

  /// What the skill's next level costs, with blank fragments for the shortfall. Whether it may be taken, and
  /// can be paid, is for the caller to check.
  SkillLevelUpRequest PriceSkillLevelUp(const std::string& characterId,
                                        const PlayerCharacterSkill& skill) const;
  /// Takes a priced step. True when the character gained a level by it.
  bool ApplySkillLevelUp(const SkillLevelUpRequest& step) const;
  /// True when the character gained a level. At the maximum level the experience is dropped.
  bool AddCharacterXP(const std::string& characterId, int amount) const;

  /// Gives every character with fewer than two equipped entries its default skills.
  void EquipDefaultSkills() const;
  /// Brings a loadout's levels and skills up to date with the records.
  void Refresh(PlayerLoadout& loadout) const;

 private:
  std::vector<std::string> DefaultSkills(const std::string& characterId) const;
  int LevelOf(const std::string& characterId) const;

  CharacterMap& characters;
  CharacterSkillMap& skills;
  const ProgressionDataManager& levels;
  const CharacterDatabase& database;
};

}  // namespace tarvocore
