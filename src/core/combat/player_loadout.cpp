/*
 * Builds, stores, sends and compares what a side brings to a match, and looks up the skills that
 * follow from it. SerializeForMessage and CreateFromPacket are two halves of one format without
 * field names, so a change to the order or type of a field in one needs the same change in the
 * other. The slot getters go through AtSlot, which lets callers read lists that were never filled.
 * The lookups take the character database as an argument, so the loadout itself holds only ids and
 * numbers.
 */
#include "core/combat/player_loadout.h"

#include <fmt/ranges.h>

#include <algorithm>

#include "base/fields.h"
#include "core/data/character_database.h"
#include "core/data/constants.h"
#include "core/net/packet.h"

namespace tarvocore {
namespace {

// Any slot outside the list, negative ones included, reads as a default value: an empty string or
// 0. It returns a copy, so the result does not depend on the list.
template <typename T>
T AtSlot(const std::vector<T>& slots, int slot) {
  return slot >= 0 && slot < std::ssize(slots) ? slots[slot] : T();
}

}  // namespace

PlayerLoadout PlayerLoadout::DefaultPlayer1Loadout() {
  PlayerLoadout loadout;
  loadout.Level = 1;
  loadout.MainCharacterID = "vekt_01";
  loadout.SupportCharacterIDs = {"halrin_01", "mobey_01"};
  loadout.SupportLevel = {1, 1};
  return loadout;
}

PlayerLoadout PlayerLoadout::DefaultPlayer2Loadout() {
  PlayerLoadout loadout;
  loadout.Level = 1;
  loadout.MainCharacterID = "doral_01";
  loadout.MainCharacterSkinID = "doral_01";
  loadout.SupportCharacterIDs = {"", ""};
  loadout.SupportCharacterSkinIDs = {"", ""};
  loadout.SupportCharacterColorIndices = {0, 0};
  loadout.SkillIDs = {"doral_01_sp_01", "doral_01_sp_02"};
  return loadout;
}

// The names are the keys of the saved JSON. Renaming one would stop it from matching loadouts that
// are already stored.
void PlayerLoadout::Describe(tarvo::Fields& fields) {
  fields.Optional("MainCharacterID", MainCharacterID);
  fields.Optional("SupportCharacterIDs", SupportCharacterIDs);
  fields.Optional("MainCharacterSkinID", MainCharacterSkinID);
  fields.Optional("SupportCharacterSkinIDs", SupportCharacterSkinIDs);
  fields.Optional("MainCharacterColorIndex", MainCharacterColorIndex);
  fields.Optional("SupportCharacterColorIndices", SupportCharacterColorIndices);
  fields.Optional("SkillIDs", SkillIDs);
  fields.Optional("SkillLevels", SkillLevels);
  fields.Optional("StartingHealth", StartingHealth);
  fields.Optional("Level", Level);
  fields.Optional("Difficulty", Difficulty);
  fields.Optional("MaxHealthMultiplier", MaxHealthMultiplier);
  fields.Optional("GarbageMultiplier", GarbageMultiplier);
  fields.Optional("SupportLevel", SupportLevel);
}

void PlayerLoadout::SerializeForMessage(Packet& packet) const {
  // Writes the main character's value and then exactly two support values, even if the list is
  // empty. The reader pops a fixed number of fields, so a skipped one would shift all that follow.
  const auto pushTeam = [&packet](const auto& main, const auto& supports) {
    packet.Push(main);
    packet.Push(AtSlot(supports, 0));
    packet.Push(AtSlot(supports, 1));
  };
  pushTeam(MainCharacterID, SupportCharacterIDs);
  pushTeam(MainCharacterSkinID, SupportCharacterSkinIDs);
  pushTeam(MainCharacterColorIndex, SupportCharacterColorIndices);
  pushTeam(Level, SupportLevel);
  for (int slot = 0; slot < Constants::NUM_SELECTABLE_SKILLS; ++slot) {
    packet.Push(GetSkillID(slot));
    // The level travels as a single byte, so it has to lie between 0 and 255 to arrive unchanged.
    packet.Push(static_cast<uint8_t>(AtSlot(SkillLevels, slot)));
  }
}

PlayerLoadout PlayerLoadout::CreateFromPacket(Packet& packet) {
  PlayerLoadout loadout;
  loadout.MainCharacterID = packet.PopString();
  // Braces evaluate their elements from left to right, so slot 0 is popped before slot 1. Function
  // arguments in parentheses would not guarantee that order.
  loadout.SupportCharacterIDs = {packet.PopString(), packet.PopString()};
  loadout.MainCharacterSkinID = packet.PopString();
  loadout.SupportCharacterSkinIDs = {packet.PopString(), packet.PopString()};
  loadout.MainCharacterColorIndex = packet.PopInt32();
  loadout.SupportCharacterColorIndices = {packet.PopInt32(), packet.PopInt32()};
  loadout.Level = packet.PopInt32();
  loadout.SupportLevel = {packet.PopInt32(), packet.PopInt32()};
  for (int slot = 0; slot < Constants::NUM_SELECTABLE_SKILLS; ++slot) {
    loadout.SkillIDs.push_back(packet.PopString());
    // SkillLevels already has two entries from its default value and is assigned by index, while
    // SkillIDs starts empty and has to grow. More selectable skills would need a longer default.
    loadout.SkillLevels[slot] = packet.PopByte();
  }
  return loadout;
}

std::string PlayerLoadout::GetSkillID(int slot) const {
  return AtSlot(SkillIDs, slot);
}

std::string PlayerLoadout::GetSupportCharacterID(int slot) const {
  return AtSlot(SupportCharacterIDs, slot);
}

std::string PlayerLoadout::GetSupportSkinID(int slot) const {
  return AtSlot(SupportCharacterSkinIDs, slot);
}

int PlayerLoadout::GetSupportColorIndex(int slot) const {
  return AtSlot(SupportCharacterColorIndices, slot);
}

int PlayerLoadout::GetSupportLevel(int slot) const {
  return AtSlot(SupportLevel, slot);
}

int PlayerLoadout::LevelIndex() const {
  return LevelToIndex(Level);
}

int PlayerLoadout::GetSkillLevelIndex(int slot) const {
  return LevelToIndex(AtSlot(SkillLevels, slot));
}

int PlayerLoadout::GetSupportLevelIndex(int slot) const {
  return LevelToIndex(GetSupportLevel(slot));
}

// Starts at -1 and counts matches: if the main character and one support have the colour, the
// level is 1; if all three do, it is 2. An id that the database does not know adds nothing, and a
// character that fills two slots counts twice.
int PlayerLoadout::GetAffinitySkillLevel(GemColorCode color, const CharacterDatabase& database) const {
  int level = Constants::INVALID_AFFINITY_LEVEL;
  for (const std::string& id : {MainCharacterID, GetSupportCharacterID(0), GetSupportCharacterID(1)}) {
    const CharacterDatabaseElement* character = database.GetCharacter(id);
    if (character && character->HasAffinity(color)) ++level;
  }
  return level;
}

std::vector<const AbilityDatabaseElement*> PlayerLoadout::GetSkills(const CharacterDatabase& database) const {
  std::vector<const AbilityDatabaseElement*> skills;
  for (const std::string& id : SkillIDs) {
    // Empty slots are skipped, but an unknown id stays in the list as null, so callers have to
    // check each entry. An unknown main character adds neither a super nor affinity skills.
    if (!id.empty()) skills.push_back(database.GetAbility(id));
  }
  if (const CharacterDatabaseElement* character = database.GetCharacter(MainCharacterID)) {
    skills.push_back(character->GetSuper());
    for (const std::string& id : character->AffinitySkills) {
      skills.push_back(database.GetAbility(id));
    }
  }
  return skills;
}

std::vector<const AbilityDatabaseElement*> PlayerLoadout::GetSupportSkills(
    const CharacterDatabase& database) const {
  std::vector<const AbilityDatabaseElement*> skills;
  for (const std::string& id : SupportCharacterIDs) {
    const CharacterDatabaseElement* support = database.GetCharacter(id);
    // Unlike GetSkills, this leaves out what it cannot find, so the result has no null entries and
    // its positions need not match the support slots.
    if (const auto* skill = support ? support->GetSupportSkill() : nullptr) skills.push_back(skill);
  }
  return skills;
}

bool PlayerLoadout::IsCharacterInLoadout(std::string_view characterId) const {
  if (!characterId.empty() && characterId == MainCharacterID) return true;
  return std::ranges::find(SupportCharacterIDs, characterId) != SupportCharacterIDs.end();
}

// The reference points into this loadout and must not outlive it or a change to either id.
const std::string& PlayerLoadout::GetMainCharacterIconString() const {
  return MainCharacterSkinID.empty() ? MainCharacterID : MainCharacterSkinID;
}

bool PlayerLoadout::Equals(const PlayerLoadout& other) const {
  // The tuple holds references, so nothing is copied. Levels of characters, multipliers, starting
  // health and difficulty do not count: two loadouts that differ only there are equal.
  const auto choices = [](const PlayerLoadout& of) {
    return std::tie(of.MainCharacterID, of.MainCharacterSkinID, of.MainCharacterColorIndex,
                    of.SupportCharacterIDs, of.SupportCharacterSkinIDs, of.SupportCharacterColorIndices,
                    of.SkillIDs, of.SkillLevels);
  };
  return choices(*this) == choices(other);
}

// Uses a subset of the fields that Equals compares, so equal loadouts get equal hashes. Loadouts
// that differ only in skills or skill levels share a hash and are told apart by Equals. A field
// that Equals ignores must not be added here.
size_t PlayerLoadout::GetHashCode() const {
  return std::hash<std::string>()(fmt::format("{}{}{}{}{}{}", MainCharacterID, MainCharacterSkinID,
                                              MainCharacterColorIndex, fmt::join(SupportCharacterIDs, ""),
                                              fmt::join(SupportCharacterSkinIDs, ""),
                                              fmt::join(SupportCharacterColorIndices, "")));
}

}  // namespace tarvocore
