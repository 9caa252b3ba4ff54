#pragma once

#include "game/backend/player/loadout_item.h"

namespace tarvo {

/// What the catalogue says about a character.
struct CharacterCustomData {
  int health = 0;
  std::vector<std::string> skillIds;
  std::string patternId;
  int Level = 0;
  int XP = 0;
  std::string icon;

  void Describe(Fields& fields);
};

/// A character as an item of the catalogue. The player's progress on one is a `PlayerCharacter`.
class Character : public LoadoutItem {
 public:
  std::string Type;

  int Level() const { return level; }
  void SetLevel(int value);
  int Xp() const { return xp; }
  void SetXp(int value);
  /// Nothing without a catalogue item, or when its data cannot be read.
  std::optional<CharacterCustomData> CustomData() const;

 private:
  int level = 0;
  int xp = 0;
};

}  // namespace tarvo
