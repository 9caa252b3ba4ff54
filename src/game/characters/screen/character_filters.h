#pragma once

#include <algorithm>
#include <map>
#include <span>
#include <string>

#include "game/characters/loadout_element.h"

namespace tarvo {

enum class CharacterFilterTypes { CHARACTER_LIST };

/// The tests by which a screen narrows its character cards down.
namespace CharacterFilters {

using Filter = bool (*)(const LoadoutElement& card, std::span<const std::string> values);

/// False for a card that is not filled yet.
inline bool CharacterInList(const LoadoutElement& card, std::span<const std::string> characterIds) {
  const auto* character = card.characterLoaded ? card.characterLoaded->databaseCharacter : nullptr;
  return character && std::ranges::count(characterIds, character->ID) > 0;
}

inline const std::map<CharacterFilterTypes, Filter> FilterFunctions = {
    {CharacterFilterTypes::CHARACTER_LIST, CharacterInList}};

}  // namespace CharacterFilters
}  // namespace tarvo
