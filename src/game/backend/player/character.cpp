/*
 * Reports each change of a character's level or XP through `OnDataChanged`, and parses the
 * catalogue item's custom data anew on every request.
 */
#include "game/backend/player/character.h"

#include "game/backend/player/stored_values.h"

namespace tarvo {

void CharacterCustomData::Describe(Fields& fields) {
  fields.Optional("health", health);
  fields.Optional("skillIds", skillIds);
  fields.Optional("patternId", patternId);
  fields.Optional("Level", Level);
  fields.Optional("XP", XP);
  fields.Optional("icon", icon);
}

void Character::SetLevel(int value) {
  level = value;
  // Comes after the assignment, and runs even when the value is the same as before.
  OnDataChanged();
}

void Character::SetXp(int value) {
  xp = value;
  OnDataChanged();
}

std::optional<CharacterCustomData> Character::CustomData() const {
  return SourceItem ? ParseStored<CharacterCustomData>(SourceItem->CustomData) : std::nullopt;
}

}  // namespace tarvo
