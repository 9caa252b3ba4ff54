#pragma once

#include "base/fields.h"

namespace tarvocore {

/// A player's progress on one skill.
struct PlayerCharacterSkill {
  std::string SkillDatabaseID;
  /// From 0, unlike a character's.
  int SkillRarity = 0;
  /// 0 while locked.
  int SkillLevel = 0;
  int SkillFragments = 0;
  int PurchaseCount = 0;

  bool Unlocked() const { return SkillLevel > 0; }
  void UpdateFrom(const PlayerCharacterSkill& referenceSkill) { *this = referenceSkill; }

  void Describe(tarvo::Fields& fields);
};

/// Skill id to skill.
using SkillMap = std::map<std::string, PlayerCharacterSkill>;
/// Character id to that character's skills.
using CharacterSkillMap = std::map<std::string, SkillMap>;

/// The player's choices for a character: all that the game may write of it.
struct StrippedPlayerCharacter {
  std::optional<std::string> CachedSkin;
  std::map<std::string, int> CachedColor;
  std::vector<std::string> CachedSkillIds;

  void Describe(tarvo::Fields& fields);
};

/// A player's progress on one character, locked or not.
struct PlayerCharacter {
  /// Also the id of the base skin.
  std::string CharacterDatabaseID;
  std::string CharacterPlayFabInstanceID;
  /// From 1, unlike a skill's.
  int CharacterRarity = 0;
  /// 0 while locked.
  int CharacterLevel = 0;
  int CharacterFragments = 0;
  int PurchaseCount = 0;
  /// Skin id to owned colours. Colour 0 of the base skin needs no entry.
  std::optional<std::map<std::string, std::vector<int>>> UnlockedSkinsAndColors;
  std::optional<std::string> CachedSkin;
  std::map<std::string, int> CachedColor;
  /// The equipped skills in slot order; an empty text is an empty slot.
  std::vector<std::string> CachedSkillIds;

  bool Unlocked() const { return CharacterLevel > 0; }
  /// This character's entry of `skills`, or an empty map.
  const SkillMap& AllCharacterSkills(const CharacterSkillMap& skills) const;
  /// Sorted by id.
  std::vector<PlayerCharacterSkill> UnlockedSkills(const CharacterSkillMap& skills) const;

  /// The chosen skin, or the base skin.
  std::string GetCachedSkin() const { return CachedSkin.value_or(CharacterDatabaseID); }
  /// Ignores an empty id.
  void SetCachedSkin(const std::string& value);
  int GetCachedColor(const std::string& skinID) const;
  void SetCachedColor(const std::string& skinID, int colorIndex) { CachedColor[skinID] = colorIndex; }

  bool OwnsColor(const std::string& skinID, int colorIndex) const;
  void UnlockColor(const std::string& skinID, int colorIndex);

  /// Takes over the backend's record, except for the equipped skills and skins that only this one lists.
  void UpdateFrom(const PlayerCharacter& referencePlayerCharacter);
  StrippedPlayerCharacter Stripped() const { return {CachedSkin, CachedColor, CachedSkillIds}; }

  void Describe(tarvo::Fields& fields);
};

/// Character id to character.
using CharacterMap = std::map<std::string, PlayerCharacter>;

/// The result of "initializePlayerCharacters".
struct CharacterInfoLoadResult {
  CharacterMap UserCharacters;
  CharacterSkillMap UserSkills;

  void Describe(tarvo::Fields& fields);
};

}  // namespace tarvocore
