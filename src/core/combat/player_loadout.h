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
class CharacterDatabase;
class Packet;

/// What one side brings to a match: a main character with two skills, and two supports. It is saved in the
/// backend as JSON and sent to both games in the battle-info message.
/// Each list has an entry for both slots, or is empty when it was never set. An empty id is an empty slot.
struct PlayerLoadout {
  std::string MainCharacterID;
  std::vector<std::string> SupportCharacterIDs;
  std::string MainCharacterSkinID;  ///< Empty for the base skin.
  std::vector<std::string> SupportCharacterSkinIDs;
  int MainCharacterColorIndex = 0;
  std::vector<int> SupportCharacterColorIndices;
  std::vector<std::string> SkillIDs;
  std::vector<int> SkillLevels = {0, 0};
  int StartingHealth = 0;  ///< Where the health bar starts; 0 for full. The referee does not read it.
  int Level = 0;
  int Difficulty = 0;  ///< Of the computer, when it plays this side.
  float MaxHealthMultiplier = 1;
  float GarbageMultiplier = 1;
  std::vector<int> SupportLevel = {0, 0};

  static PlayerLoadout DefaultPlayer1Loadout();
  static PlayerLoadout DefaultPlayer2Loadout();

  void Describe(tarvo::Fields& fields);

  /// StartingHealth, Difficulty and the two multipliers do not travel.
  void SerializeForMessage(Packet& packet) const;
  static PlayerLoadout CreateFromPacket(Packet& packet);

  // These read a slot that its list does not hold as empty, or as 0.
  std::string GetSkillID(int slot) const;
  std::string GetSupportCharacterID(int slot) const;
  std::string GetSupportSkinID(int slot) const;
  int GetSupportColorIndex(int slot) const;
  int GetSupportLevel(int slot) const;

  // Indices into the per-level tables.
  int LevelIndex() const;
  int GetSkillLevelIndex(int slot) const;
  int GetSupportLevelIndex(int slot) const;

  /// Which affinity skill a power gem of this colour adds: -1 (none), plus 1 for each of the three characters
  /// that has the colour as an affinity.
  int GetAffinitySkillLevel(GemColorCode color, const CharacterDatabase& database) const;

  /// The equipped skills, the super and the affinity skills. An unknown skill is a null entry.
  std::vector<const AbilityDatabaseElement*> GetSkills(const CharacterDatabase& database) const;
  std::vector<const AbilityDatabaseElement*> GetSupportSkills(const CharacterDatabase& database) const;

  bool IsCharacterInLoadout(std::string_view characterId) const;
  const std::string& GetMainCharacterIconString() const;
  bool IsLoadoutReadyForBattle() const { return !MainCharacterID.empty(); }

  PlayerLoadout Copy() const { return *this; }

  /// Compares what the player chooses: characters, skins, colours, and skills with their levels.
  bool Equals(const PlayerLoadout& other) const;
  size_t GetHashCode() const;
};

}  // namespace tarvocore
