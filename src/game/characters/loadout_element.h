#pragma once

#include <memory>

#include "core/data/character_database_element.h"
#include "core/progression/player_character.h"
#include "engine/scene/component.h"

namespace tarvo {

/// A character's definition, together with what the player has of it.
struct LoadoutCharacter {
  const tarvocore::CharacterDatabaseElement* databaseCharacter = nullptr;
  std::shared_ptr<tarvocore::PlayerCharacter> playerCharacter;
};

/// A character's card in the collection.
class LoadoutElement : public Component {
 public:
  /// Null until the card has been filled.
  std::shared_ptr<LoadoutCharacter> characterLoaded;
};

}  // namespace tarvo
