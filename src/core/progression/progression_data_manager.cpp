/*
 * Loads the level tables for players, characters and skills from title data and answers lookups in
 * them. Initialize fills all three, and the other methods only read them. Character and skill
 * tables have one row per rarity, indexed by level from 0, while the player table is a single list
 * that starts at level 1.
 */
#include "core/progression/progression_data_manager.h"

#include <algorithm>

#include "core/data/constants.h"

namespace tarvocore {
namespace {

// Null for an index outside the table, including the -1 that a rarity or player level of 0 turns
// into.
template <class T>
const T* EntryAt(const std::vector<T>& table, int index) {
  return index >= 0 && index < std::ssize(table) ? &table[index] : nullptr;
}

// Levels count from 0, so a row of 6 entries ends at level 5. A missing or empty row gives 0,
// which makes every level count as the maximum.
template <class T>
int MaxLevelOf(const std::vector<std::vector<T>>& table, int rowIndex) {
  const auto* row = EntryAt(table, rowIndex);
  return row && !row->empty() ? static_cast<int>(row->size()) - 1 : 0;
}

template <class Table>
void Load(Table& table, std::string_view key, const TitleDataLookup& titleData) {
  try {
    const auto json = titleData(std::string(key));
    // An absent key empties the table. When parsing throws, the assignment is not reached and the
    // old content stays.
    table = json ? tarvo::FromJson<Table>(*json) : Table();
  } catch (const tarvo::JsonError& error) {
    // Adds the title data key to the error, to show which table was malformed.
    throw tarvo::FieldError::Within(key, error);
  }
}

}  // namespace

void ProgressionDataManager::Initialize(const TitleDataLookup& titleData) {
  Load(PlayerProgressionDefinition, Constants::PLAYER_PROGRESSION_TITLE_DATA_NAME, titleData);
  Load(CharacterProgressionDefinition, Constants::CHARACTER_PROGRESSION_TITLE_DATA_NAME, titleData);
  Load(SkillProgressionDefinition, Constants::SKILL_PROGRESSION_TITLE_DATA_NAME, titleData);
}

bool ProgressionDataManager::IsMaxCharacterLevel(const PlayerCharacter& character) const {
  // Character rarities start at 1 and rows at 0, so rarity 1 reads row 0. Skill rarities start at
  // 0 and need no shift.
  return character.CharacterLevel >=
         MaxLevelOf(CharacterProgressionDefinition, character.CharacterRarity - 1);
}

const CharacterLevelDefinition* ProgressionDataManager::GetCharacterLevelDefinition(
    const PlayerCharacter& character) const {
  const auto* row = EntryAt(CharacterProgressionDefinition, character.CharacterRarity - 1);
  // The entry at a level prices the step out of it, so entry 0 is the unlock. The maximum level
  // still has an entry, so a null test does not replace IsMaxCharacterLevel.
  return row ? EntryAt(*row, character.CharacterLevel) : nullptr;
}

bool ProgressionDataManager::IsMaxSkillLevel(const PlayerCharacterSkill& skill) const {
  return skill.SkillLevel >= MaxLevelOf(SkillProgressionDefinition, skill.SkillRarity);
}

SkillLevelDefinition ProgressionDataManager::GetSkillLevelDefinition(
    const PlayerCharacterSkill& skill) const {
  const auto* row = EntryAt(SkillProgressionDefinition, skill.SkillRarity);
  if (!row || row->empty()) return {};
  // Clamped, so level 9 in a row of 6 entries reads entry 5.
  return (*row)[std::clamp(skill.SkillLevel, 0, MaxLevelOf(SkillProgressionDefinition, skill.SkillRarity))];
}

int ProgressionDataManager::GetMaxSkillLevel(std::string_view skillId,
                                             const CharacterDatabase& database) const {
  const auto* skill = database.GetAbility(skillId);
  return skill ? MaxLevelOf(SkillProgressionDefinition, skill->Rarity) : 0;
}

// Unlike the other tables, the size itself is the top level: 50 entries make level 50 the maximum.
bool ProgressionDataManager::IsMaxPlayerLevel(int level) const {
  return level >= std::ssize(PlayerProgressionDefinition);
}

const PlayerLevelDefinition* ProgressionDataManager::GetPlayerLevelDefinition(int level) const {
  return EntryAt(PlayerProgressionDefinition, level - 1);
}

// The lookups go by position, not by the Level field, so the order of entries in the title data
// decides.
void CharacterLevelDefinition::Describe(tarvo::Fields& fields) {
  fields.Optional("Level", Level);
  fields.Optional("FragmentsNeeded", FragmentsNeeded);
  fields.Optional("SoftCurrencyNeeded", SoftCurrencyNeeded);
}

void SkillLevelDefinition::Describe(tarvo::Fields& fields) {
  fields.Optional("Level", Level);
  fields.Optional("FragmentsNeeded", FragmentsNeeded);
  fields.Optional("SoftCurrencyNeeded", SoftCurrencyNeeded);
  fields.Optional("XPGivenToCharacter", XPGivenToCharacter);
}

void PlayerLevelDefinition::Describe(tarvo::Fields& fields) {
  fields.Optional("Level", Level);
  fields.Optional("XPNeeded", XPNeeded);
  fields.Optional("Reward1", Reward1);
  fields.Optional("Reward2", Reward2);
  fields.Optional("Reward3", Reward3);
}

}  // namespace tarvocore
