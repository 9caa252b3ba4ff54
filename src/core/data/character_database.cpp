/*
 * Owns the characters, skills and opponent profiles and finds them by id. The constructor moves
 * the lists in, indexes them, checks the entries and links them to the owning BattleData. The
 * indices point into the vectors, so no vector may grow, shrink or be reordered afterwards.
 */
#include "core/data/character_database.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/data/battle_data.h"
#include "core/data/constants.h"
#include "core/data/title_data_error.h"
#include "core/utils/extensions.h"

namespace tarvocore {
namespace {

// The keys are views of the elements' own id strings, so changing an id would corrupt the index.
template <typename Element>
std::map<std::string_view, const Element*> IndexById(std::string_view key,
                                                     const std::vector<Element>& elements,
                                                     std::string Element::*idField) {
  std::map<std::string_view, const Element*> index;
  for (const Element& element : elements) {
    const std::string& id = element.*idField;
    // Every earlier entry has been added exactly once, so the size of the index is the position of
    // this one: a third entry without an id is reported as entry 2.
    if (id.empty()) throw TitleDataError(fmt::format("{}: entry {} has no id", key, index.size()));
    if (!index.emplace(id, &element).second)
      throw TitleDataError(fmt::format("{}: \"{}\" is listed twice", key, id));
  }
  return index;
}

void ValidateDropPattern(const CharacterDatabaseElement& character) {
  const auto isGemColor = [](int color) { return color >= 0 && color < Constants::NUMCOLORS; };
  // The empty pattern needs its own test because `all_of` is true for an empty range.
  if (character.DropPattern.empty() || !std::ranges::all_of(character.DropPatternIntValue(), isGemColor)) {
    throw TitleDataError(fmt::format("{}: \"{}\" needs a DropPattern of R, G, B and Y",
                                     Constants::CHARACTER_LIST_TITLE_DATA_NAME, character.ID));
  }
}

void ValidateProfile(const AIParametersDatabaseElement& profile) {
  const std::string place = fmt::format("{}: \"{}\": ", Constants::AI_LIST_TITLE_DATA_NAME, profile.ID);
  RequireEntries(place + "TurnTimeRange", profile.TurnTimeRange.size(), 2);
  RequireEntries(place + "ColorWeights", profile.ColorWeights.size(), Constants::NUMCOLORS);
}

}  // namespace

// The indices are built from the members, not from the parameters, which have been moved from by
// then. This relies on the vectors being declared before the maps.
CharacterDatabase::CharacterDatabase(const BattleData& owner,
                                     std::vector<CharacterDatabaseElement> characterList,
                                     std::vector<AbilityDatabaseElement> skillList,
                                     std::vector<AIParametersDatabaseElement> aiList)
    : characters(std::move(characterList)),
      abilities(std::move(skillList)),
      aiParameters(std::move(aiList)),
      charactersById(
          IndexById(Constants::CHARACTER_LIST_TITLE_DATA_NAME, characters, &CharacterDatabaseElement::ID)),
      abilitiesById(IndexById(Constants::SKILL_LIST_TITLE_DATA_NAME, abilities, &AbilityDatabaseElement::Id)),
      aiParametersById(
          IndexById(Constants::AI_LIST_TITLE_DATA_NAME, aiParameters, &AIParametersDatabaseElement::ID)) {
  for (CharacterDatabaseElement& character : characters) {
    ValidateDropPattern(character);
    // The owner is still under construction here, so only its address is taken.
    character.data = &owner;
  }
  for (AbilityDatabaseElement& ability : abilities) {
    // Gives each skill the constants that GetSkillInfo and Tuning dereference.
    ability.constants = &owner.Gameplay;
  }
  std::ranges::for_each(aiParameters, ValidateProfile);
}

// An empty id finds nothing, since IndexById lets none in.
const CharacterDatabaseElement* CharacterDatabase::GetCharacter(std::string_view id) const {
  return GetOrDefault(charactersById, id);
}

const AbilityDatabaseElement* CharacterDatabase::GetAbility(std::string_view id) const {
  return GetOrDefault(abilitiesById, id);
}

const AIParametersDatabaseElement& CharacterDatabase::GetAIParameters(std::string_view aiID) const {
  // The requested profile is tried first, then the default one, so the error below means that
  // neither exists.
  for (const std::string_view id : {aiID, Constants::DEFAULT_AI_ID}) {
    if (const auto* profile = GetOrDefault(aiParametersById, id)) return *profile;
  }
  throw TitleDataError(
      fmt::format("{} has no profile \"{}\"", Constants::AI_LIST_TITLE_DATA_NAME, Constants::DEFAULT_AI_ID));
}

}  // namespace tarvocore
