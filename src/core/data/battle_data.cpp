/*
 * Builds the BattleData record from title data that a lookup function supplies key by key. Read
 * parses and validates one value; ReadRequired and ReadList decide what a missing key means. The
 * constructor runs them in member order, since later members use earlier ones.
 */
#include "core/data/battle_data.h"

#include <fmt/format.h>

#include "base/fields.h"
#include "core/data/constants.h"

namespace tarvocore {
namespace {

using namespace Constants;

template <typename Record>
std::optional<Record> Read(const TitleDataLookup& lookup, std::string_view key) {
  // Adds the key to whatever goes wrong in the lookup, the parsing or the validation.
  try {
    const std::optional<tarvo::Json> json = lookup(std::string(key));
    if (!json) return std::nullopt;
    auto record = tarvo::FromJson<Record>(*json);
    // Chosen at compile time: a record type without Validate, such as a vector, skips the call.
    if constexpr (requires { record.Validate(); }) record.Validate();
    return record;
  } catch (const std::exception& error) {
    throw TitleDataError(fmt::format("{}: {}", key, error.what()));
  }
}

template <typename Record>
Record ReadRequired(const TitleDataLookup& lookup, std::string_view key) {
  if (auto record = Read<Record>(lookup, key)) return std::move(*record);
  throw TitleDataError(fmt::format("{} is missing", key));
}

template <typename Element>
std::vector<Element> ReadList(const TitleDataLookup& lookup, std::string_view key) {
  return Read<std::vector<Element>>(lookup, key).value_or(std::vector<Element>());
}

CharacterDatabase ReadDatabase(const BattleData& owner, const TitleDataLookup& lookup) {
  auto characters = Read<std::vector<CharacterDatabaseElement>>(lookup, CHARACTER_LIST_TITLE_DATA_NAME);
  // Both lists are read before either is tested, so a malformed SkillList is reported even if
  // CharacterList is missing.
  auto skills = Read<std::vector<AbilityDatabaseElement>>(lookup, SKILL_LIST_TITLE_DATA_NAME);
  // Neither list is of any use without the other.
  if (!characters || !skills) return {owner, {}, {}, {}};
  return {owner, std::move(*characters), std::move(*skills),
          ReadList<AIParametersDatabaseElement>(lookup, AI_LIST_TITLE_DATA_NAME)};
}

}  // namespace

std::shared_ptr<const BattleData> BattleData::Load(const TitleDataLookup& lookup) {
  return std::make_shared<const BattleData>(lookup);
}

// Ranks needs Gameplay, and CharacterDB keeps addresses inside this object, so the declaration
// order in the class matters.
BattleData::BattleData(const TitleDataLookup& lookup)
    : Gameplay(ReadRequired<GameplayConstants>(lookup, GAMEPLAY_CONSTANTS_TITLE_DATA_NAME)),
      Garbage(ReadRequired<GarbageDropSettings>(lookup, EXPLOSION_SETTINGS_TITLE_DATA_NAME)),
      Ranks(ReadList<PvpRank>(lookup, PVP_RANK_TITLE_DATA_NAME), Gameplay.DemotionRankPoints),
      CharacterDB(ReadDatabase(*this, lookup)) {}

}  // namespace tarvocore
