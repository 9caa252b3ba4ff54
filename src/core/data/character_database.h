#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "core/data/ability_database_element.h"
#include "core/data/ai_parameters_database_element.h"
#include "core/data/character_database_element.h"

namespace tarvocore {

class BattleData;

/// Every character, skill and computer-opponent profile, by id. Part of a BattleData.
class CharacterDatabase {
 public:
  /// Throws TitleDataError for an id that is missing or used twice, and for an entry that cannot be played.
  CharacterDatabase(const BattleData& owner, std::vector<CharacterDatabaseElement> characterList,
                    std::vector<AbilityDatabaseElement> skillList,
                    std::vector<AIParametersDatabaseElement> aiList);
  CharacterDatabase(const CharacterDatabase&) = delete;
  CharacterDatabase& operator=(const CharacterDatabase&) = delete;

  /// Null for an unknown or empty id.
  const CharacterDatabaseElement* GetCharacter(std::string_view id) const;
  const AbilityDatabaseElement* GetAbility(std::string_view id) const;
  bool ContainsCharacter(std::string_view id) const { return charactersById.contains(id); }
  bool ContainsAbility(std::string_view id) const { return abilitiesById.contains(id); }

  /// In the order of the title data.
  const std::vector<CharacterDatabaseElement>& GetAllCharacters() const { return characters; }
  const std::vector<AbilityDatabaseElement>& GetAllAbilities() const { return abilities; }

  /// An unknown or empty id gives the default profile; throws TitleDataError when that is missing too.
  const AIParametersDatabaseElement& GetAIParameters(std::string_view aiID) const;

 private:
  std::vector<CharacterDatabaseElement> characters;
  std::vector<AbilityDatabaseElement> abilities;
  std::vector<AIParametersDatabaseElement> aiParameters;
  std::map<std::string_view, const CharacterDatabaseElement*> charactersById;
  std::map<std::string_view, const AbilityDatabaseElement*> abilitiesById;
  std::map<std::string_view, const AIParametersDatabaseElement*> aiParametersById;
};

}  // namespace tarvocore
