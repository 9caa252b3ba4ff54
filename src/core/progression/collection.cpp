/*
 * Applies progress to the character and skill maps that the caller passes in, taking prices and
 * maximum levels from the progression tables. Fragments collect on a record until they pay for an
 * unlock. After that, a skill step is first priced by PriceSkillLevelUp and then taken by
 * ApplySkillLevelUp, which feeds experience to the owning character. The maps are held by
 * reference, so the const methods still change the caller's records. Refresh copies the resulting
 * levels and equipped skills into a loadout.
 */
#include "core/progression/collection.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/data/constants.h"

namespace tarvocore {
namespace {

constexpr std::size_t SKILL_SLOTS = Constants::NUM_SELECTABLE_SKILLS;

// Adds in 64 bits and caps at the largest int, so a huge grant cannot wrap the counter round to a
// negative number.
void AddFragments(int& fragments, int amount) {
  fragments = static_cast<int>(
      std::min<std::int64_t>(std::int64_t{fragments} + amount, std::numeric_limits<int>::max()));
}

}  // namespace

// The last label says XP for a fragments field because a character's experience and fragments
// share one counter, CharacterFragments.
std::string SkillLevelUpRequest::ToString() const {
  return fmt::format("Character: {}\nSkill: {}\nPrice: {}\nFragments: {}\nCharacter XP: {}",
                     CharacterUpdatedID, SkillUpdatedID, CurrencySpent, FragmentsSpent,
                     CharacterFragmentsObtained);
}

// The pointer leads into the caller's map, so writes through it change the record. It stays valid
// until that entry is erased.
PlayerCharacter* Collection::FindCharacter(const std::string& characterId) const {
  const auto found = characters.find(characterId);
  return found == characters.end() ? nullptr : &found->second;
}

PlayerCharacterSkill* Collection::FindSkill(const std::string& characterId,
                                            const std::string& skillId) const {
  const auto owner = skills.find(characterId);
  if (owner == skills.end()) return nullptr;
  const auto found = owner->second.find(skillId);
  return found == owner->second.end() ? nullptr : &found->second;
}

// The fragments are kept even when the result is false. With 30 held, 25 added and an unlock price
// of 50, the character reaches level 1 and keeps 5.
bool Collection::AddFragmentsToCharacter(const std::string& characterId, int amount) const {
  PlayerCharacter* character = FindCharacter(characterId);
  if (!character) return false;
  AddFragments(character->CharacterFragments, amount);

  // A locked character is at level 0, so this entry holds the unlock price. It is null when the
  // table has no row for the rarity.
  const CharacterLevelDefinition* unlock = levels.GetCharacterLevelDefinition(*character);
  if (character->Unlocked() || !unlock || character->CharacterFragments < unlock->FragmentsNeeded)
    return false;
  character->CharacterFragments -= unlock->FragmentsNeeded;
  UnlockCharacter(*character);
  return true;
}

bool Collection::AddFragmentsToSkill(const std::string& characterId, const std::string& skillId,
                                     int amount) const {
  PlayerCharacterSkill* skill = FindSkill(characterId, skillId);
  if (!skill) return false;
  AddFragments(skill->SkillFragments, amount);

  const int needed = levels.GetSkillLevelDefinition(*skill).FragmentsNeeded;
  if (skill->Unlocked() || skill->SkillFragments < needed) return false;
  skill->SkillFragments -= needed;
  skill->SkillLevel = 1;
  if (PlayerCharacter* character = FindCharacter(characterId)) {
    std::vector<std::string>& equipped = character->CachedSkillIds;
    // Only an existing empty entry is filled: a list with no entries yet gets none here and waits
    // for EquipDefaultSkills. The count keeps a skill from being equipped twice.
    const auto emptySlot = std::ranges::find(equipped, "");
    if (emptySlot != equipped.end() && std::ranges::count(equipped, skillId) == 0) *emptySlot = skillId;
  }
  return true;
}

// Sets level 1 whatever the level was, so it is meant for a locked character;
// AddFragmentsToCharacter tests that before calling.
void Collection::UnlockCharacter(PlayerCharacter& character) const {
  character.CharacterLevel = 1;
  for (const std::string& skillId : DefaultSkills(character.CharacterDatabaseID)) {
    if (PlayerCharacterSkill* skill = FindSkill(character.CharacterDatabaseID, skillId)) {
      // A default skill that was raised earlier through its own fragments keeps its level.
      skill->SkillLevel = std::max(skill->SkillLevel, 1);
    }
  }
}

// Own fragments go first and blank ones fill the gap: a step that needs 20, with 14 held, costs 14
// own and 6 blank. Nothing is changed here.
SkillLevelUpRequest Collection::PriceSkillLevelUp(const std::string& characterId,
                                                  const PlayerCharacterSkill& skill) const {
  const SkillLevelDefinition step = levels.GetSkillLevelDefinition(skill);
  const int ownFragments = std::min(skill.SkillFragments, step.FragmentsNeeded);
  return {.SkillUpdatedID = skill.SkillDatabaseID,
          .CharacterUpdatedID = characterId,
          .CurrencySpent = step.SoftCurrencyNeeded,
          .FragmentsSpent = ownFragments,
          .BlankFragmentsSpent = step.FragmentsNeeded - ownFragments,
          .CharacterFragmentsObtained = step.XPGivenToCharacter};
}

// Trusts the amounts in the step, so price it from the same record just before. Currency and blank
// fragments are left to the caller. False also comes back when the skill rose but the character
// did not, so it does not mean that the step failed.
bool Collection::ApplySkillLevelUp(const SkillLevelUpRequest& step) const {
  PlayerCharacterSkill* skill = FindSkill(step.CharacterUpdatedID, step.SkillUpdatedID);
  if (!skill) return false;
  skill->SkillFragments -= step.FragmentsSpent;
  ++skill->SkillLevel;
  return AddCharacterXP(step.CharacterUpdatedID, step.CharacterFragmentsObtained);
}

bool Collection::AddCharacterXP(const std::string& characterId, int amount) const {
  PlayerCharacter* character = FindCharacter(characterId);
  if (!character || levels.IsMaxCharacterLevel(*character)) return false;
  AddFragments(character->CharacterFragments, amount);

  const int levelBefore = character->CharacterLevel;
  // One gain may pay for several levels. From level 3 with nothing saved, 250 points against steps
  // of 100 and 120 lead to level 5 with 30 left over.
  while (!levels.IsMaxCharacterLevel(*character)) {
    const CharacterLevelDefinition* step = levels.GetCharacterLevelDefinition(*character);
    if (!step || character->CharacterFragments < step->FragmentsNeeded) break;
    character->CharacterFragments -= step->FragmentsNeeded;
    ++character->CharacterLevel;
  }
  return character->CharacterLevel > levelBefore;
}

void Collection::EquipDefaultSkills() const {
  for (auto& [id, character] : characters) {
    // A short list is replaced whole, not topped up. DefaultSkills returns a full-length list, so
    // a second run changes nothing. Characters that the database does not know keep their list.
    if (character.CachedSkillIds.size() < SKILL_SLOTS &&
        database.ContainsCharacter(character.CharacterDatabaseID)) {
      character.CachedSkillIds = DefaultSkills(character.CharacterDatabaseID);
    }
  }
}

void Collection::Refresh(PlayerLoadout& loadout) const {
  loadout.Level = LevelOf(loadout.MainCharacterID);
  loadout.SupportLevel = {LevelOf(loadout.GetSupportCharacterID(0)),
                          LevelOf(loadout.GetSupportCharacterID(1))};
  // Both lists get their full length before the early return below, so slots can be indexed even
  // when the player has no record of the main character.
  loadout.SkillIDs.resize(SKILL_SLOTS);
  loadout.SkillLevels.resize(SKILL_SLOTS);

  const PlayerCharacter* main = FindCharacter(loadout.MainCharacterID);
  if (!main) return;
  EquipDefaultSkills();
  // The smaller bound covers a list longer than the slots as well as a shorter one, which a
  // character absent from the database may still have.
  for (std::size_t slot = 0; slot < std::min(SKILL_SLOTS, main->CachedSkillIds.size()); ++slot) {
    if (const PlayerCharacterSkill* skill = FindSkill(loadout.MainCharacterID, main->CachedSkillIds[slot])) {
      loadout.SkillIDs[slot] = main->CachedSkillIds[slot];
      loadout.SkillLevels[slot] = skill->SkillLevel;
    }
  }
}

std::vector<std::string> Collection::DefaultSkills(const std::string& characterId) const {
  const auto* definition = database.GetCharacter(characterId);
  std::vector<std::string> ids = definition ? definition->Skills : std::vector<std::string>();
  // Cuts a longer list and pads a shorter one with empty texts, which count as empty slots. An
  // unknown character gets empty slots only.
  ids.resize(SKILL_SLOTS);
  return ids;
}

int Collection::LevelOf(const std::string& characterId) const {
  const PlayerCharacter* character = FindCharacter(characterId);
  return character ? character->CharacterLevel : 0;
}

// The two ids are required because the skill's record is found by them; the amounts can be worked
// out again.
void SkillLevelUpRequest::Describe(tarvo::Fields& fields) {
  fields.Required("SkillUpdatedID", SkillUpdatedID);
  fields.Required("CharacterUpdatedID", CharacterUpdatedID);
  fields.Optional("CurrencySpent", CurrencySpent);
  fields.Optional("FragmentsSpent", FragmentsSpent);
  fields.Optional("BlankFragmentsSpent", BlankFragmentsSpent);
  fields.Optional("CharacterFragmentsObtained", CharacterFragmentsObtained);
}

void SkillLevelUpResponse::Describe(tarvo::Fields& fields) {
  fields.Optional("UpdatedSkills", UpdatedSkills);
  fields.Optional("UpdatedCharacters", UpdatedCharacters);
  fields.Required("CurrencySpentTotal", CurrencySpentTotal);
  fields.Required("BlankFragmentsUsed", BlankFragmentsUsed);
}

void LoadoutUpdateResult::Describe(tarvo::Fields& fields) {
  fields.Optional("ActivePlayerLoadout", ActivePlayerLoadout);
  fields.Optional("ValidationError", ValidationError);
}

}  // namespace tarvocore
