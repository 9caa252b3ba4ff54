/*
 * Answers what a player owns and has chosen for a character, and merges fresh backend records into
 * the local one. Skills live in a separate map keyed by character id, which callers pass in. Owned
 * colours and chosen colours are separate maps, both keyed by skin id.
 */
#include "core/progression/player_character.h"

#include <algorithm>

namespace tarvocore {

const SkillMap& PlayerCharacter::AllCharacterSkills(const CharacterSkillMap& skills) const {
  // Returned by reference, so the empty map has to outlive the call.
  static const SkillMap none;
  const auto found = skills.find(CharacterDatabaseID);
  return found == skills.end() ? none : found->second;
}

// Returns copies: changing them does not touch the player's records.
std::vector<PlayerCharacterSkill> PlayerCharacter::UnlockedSkills(const CharacterSkillMap& skills) const {
  std::vector<PlayerCharacterSkill> unlocked;
  for (const auto& [id, skill] : AllCharacterSkills(skills)) {
    if (skill.Unlocked()) unlocked.push_back(skill);
  }
  return unlocked;
}

void PlayerCharacter::SetCachedSkin(const std::string& value) {
  // GetCachedSkin falls back to the base skin only when no value is set, so a stored empty text
  // would be handed out as a skin id.
  if (!value.empty()) CachedSkin = value;
}

int PlayerCharacter::GetCachedColor(const std::string& skinID) const {
  const auto found = CachedColor.find(skinID);
  return found == CachedColor.end() ? 0 : found->second;
}

bool PlayerCharacter::OwnsColor(const std::string& skinID, int colorIndex) const {
  // The base skin shares the character's id. Its other colours need an entry like those of any
  // skin.
  if (skinID == CharacterDatabaseID && colorIndex == 0) return true;
  return UnlockedSkinsAndColors && UnlockedSkinsAndColors->contains(skinID) &&
         std::ranges::count(UnlockedSkinsAndColors->at(skinID), colorIndex) > 0;
}

// Creates the map and the skin's entry when needed. A colour already owned is not added again.
void PlayerCharacter::UnlockColor(const std::string& skinID, int colorIndex) {
  if (!UnlockedSkinsAndColors) UnlockedSkinsAndColors.emplace();
  std::vector<int>& colors = (*UnlockedSkinsAndColors)[skinID];
  if (std::ranges::count(colors, colorIndex) == 0) colors.push_back(colorIndex);
}

void PlayerCharacter::UpdateFrom(const PlayerCharacter& referencePlayerCharacter) {
  // Works on a copy, so this record's own choices can still be read until the final assignment.
  PlayerCharacter updated = referencePlayerCharacter;
  updated.CachedSkillIds = CachedSkillIds;
  if (updated.UnlockedSkinsAndColors && UnlockedSkinsAndColors) {
    // Merging adds only skins that the backend's record lacks; for a skin in both, the backend's
    // colours win. Backend A:[0,1] with local A:[0,2] and B:[0] gives A:[0,1] and B:[0].
    updated.UnlockedSkinsAndColors->merge(*UnlockedSkinsAndColors);
  }
  *this = std::move(updated);
}

void PlayerCharacterSkill::Describe(tarvo::Fields& fields) {
  fields.Optional("SkillDatabaseID", SkillDatabaseID);
  fields.Optional("SkillRarity", SkillRarity);
  fields.Optional("SkillLevel", SkillLevel);
  fields.Optional("SkillFragments", SkillFragments);
  fields.Optional("PurchaseCount", PurchaseCount);
}

// These names match those in PlayerCharacter, so a choice is called the same in both records.
void StrippedPlayerCharacter::Describe(tarvo::Fields& fields) {
  fields.Optional("CachedSkin", CachedSkin);
  fields.Optional("CachedColor", CachedColor);
  fields.Optional("CachedSkillIds", CachedSkillIds);
}

void PlayerCharacter::Describe(tarvo::Fields& fields) {
  fields.Optional("CharacterDatabaseID", CharacterDatabaseID);
  fields.Optional("CharacterPlayFabInstanceID", CharacterPlayFabInstanceID);
  fields.Optional("CharacterRarity", CharacterRarity);
  fields.Optional("CharacterLevel", CharacterLevel);
  fields.Optional("CharacterFragments", CharacterFragments);
  fields.Optional("PurchaseCount", PurchaseCount);
  fields.Optional("UnlockedSkinsAndColors", UnlockedSkinsAndColors);
  fields.Optional("CachedSkin", CachedSkin);
  fields.Optional("CachedColor", CachedColor);
  fields.Optional("CachedSkillIds", CachedSkillIds);
}

void CharacterInfoLoadResult::Describe(tarvo::Fields& fields) {
  fields.Optional("UserCharacters", UserCharacters);
  fields.Optional("UserSkills", UserSkills);
}

}  // namespace tarvocore
