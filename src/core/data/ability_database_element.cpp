/*
 * Turns one SkillList entry into the effects of a skill at a given level. GetSkillInfo takes the
 * words from GetTags, parses each one, picks the data tables that the effect reads and copies one
 * value from each. The resulting SkillInfo keeps internal units until GetDisplay converts them.
 * Both need the GameplayConstants that CharacterDatabase attaches to an entry, so an entry built
 * on its own can be read but not evaluated.
 */
#include "core/data/ability_database_element.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "base/fields.h"
#include "base/strings.h"
#include "core/data/constants.h"
#include "core/data/gameplay_constants.h"
#include "core/data/title_data_error.h"

namespace tarvocore {
namespace {

using enum AbilityComponentType;
using Table = const std::vector<int>*;

// Spaces and case do not matter: "dmg buff" becomes DMG_BUFF. An unknown word gives no value, and
// GetSkillInfo passes over it.
std::optional<AbilityComponentType> ParseTag(std::string tag) {
  std::ranges::replace(tag, ' ', '_');
  return tarvo::ParseEnum<AbilityComponentType>(tarvo::ToUpper(tag));
}

/// The first effect of a skill reads Data1 and Data2, every later one Data3 and Data4.
std::vector<Table> ParameterTables(const AbilityDatabaseElement& skill, AbilityComponentType type,
                                   bool isFirst) {
  const Table amount = isFirst ? &skill.Data1 : &skill.Data3;
  const Table turns = isFirst ? &skill.Data2 : &skill.Data4;
  switch (type) {
    case DMG:
    case HEAL:
      return {amount};
    case DIS:
    case BLOCK:
    case UNLOCK:
      return {turns};
    // The only effect that reads four tables, so its values have indices 0 to 3.
    case DMGR:
      return {amount, turns, &skill.Data3, &skill.Data4};
    default:
      return {amount, turns};
  }
}

// One table without an entry for the level voids the whole effect, so a SkillInfo never holds a
// partial list.
std::optional<std::vector<int>> ValuesAtLevel(const std::vector<Table>& tables, int level) {
  std::vector<int> values;
  for (const Table table : tables) {
    // With five entries, level 2 reads index 2; with one entry, every level reads index 0. An
    // empty table fails the range check below.
    const int index = table->size() == 1 ? 0 : level;
    if (index < 0 || index >= std::ssize(*table)) return std::nullopt;
    values.push_back((*table)[index]);
  }
  return values;
}

}  // namespace

// Keeps the address of the constants, so the title data must outlive the SkillInfo.
AbilityDatabaseElement::SkillInfo::SkillInfo(AbilityComponentType type, std::vector<int> values,
                                             const GameplayConstants& constants)
    : type(type), values(std::move(values)), constants(&constants) {}

int AbilityDatabaseElement::SkillInfo::GetDisplay(int index, int multiplier) const {
  const int whole = constants->PercentMultiplier;
  const bool isHealth =
      type == DMG || type == HEAL || type == DMGR || (index == 0 && (type == DOT || type == HOT));
  const bool isPercentage = index == 0 && (type == DMG_BUFF || type == DEF_BUFF || type == HEAL_BUFF);

  // The product is formed in 64 bits because a scaled health value can exceed an int. Without a
  // multiplier, `whole` stands in and cancels out in the last division.
  int64_t value = int64_t{multiplier == INVALID_MULTIPLIER ? whole : multiplier} * values.at(index);
  if (isHealth) value /= constants->HealthUnit();
  // Multiplying before dividing keeps the fraction: if PercentMultiplier were 1000, a stored 250
  // would become 250000, then 25000 here, and 25 after the last division.
  if (isPercentage) value = value * Constants::PERCENT_MAX / whole;
  return static_cast<int>(value / whole);
}

void AbilityDatabaseElement::Describe(tarvo::Fields& fields) {
  fields.Optional("Id", Id);
  fields.Optional("Class", Class);
  fields.Optional("DisplayName", DisplayName);
  fields.Optional("DisplayNamePart1", DisplayNamePart1);
  fields.Optional("DisplayNamePart2", DisplayNamePart2);
  fields.Optional("Description", Description);
  fields.Optional("IP_ID", IP_ID);
  fields.Optional("Icon", Icon);
  fields.Optional("SelectScreenIcon", SelectScreenIcon);
  fields.Optional("AnimType", AnimType);
  fields.Optional("Rarity", Rarity);
  fields.Optional("ChargeType", ChargeType);
  fields.Optional("ChargeData", ChargeData);
  fields.Optional("Color", Color);
  fields.Optional("ActivationMethod", ActivationMethod);
  fields.Optional("TaggedComponents", TaggedComponents);
  fields.Optional("Data1", Data1);
  fields.Optional("Data2", Data2);
  fields.Optional("Data3", Data3);
  fields.Optional("Data4", Data4);
  fields.Optional("Duration", Duration);
  fields.Optional("Target", Target);
}

std::vector<std::string> AbilityDatabaseElement::GetTags() const {
  if (TaggedComponents.empty()) throw TitleDataError(fmt::format("Skill \"{}\" has no TaggedComponents", Id));
  return tarvo::Split(TaggedComponents.front(), '-');
}

std::vector<AbilityDatabaseElement::SkillInfo> AbilityDatabaseElement::GetSkillInfo(int level) const {
  std::vector<SkillInfo> infos;
  for (const std::string& tag : GetTags()) {
    const auto type = ParseTag(tag);
    if (!type) continue;
    // `infos.empty()` stays true until an effect has been stored, so a skipped word does not use
    // up Data1 and Data2.
    if (auto values = ValuesAtLevel(ParameterTables(*this, *type, infos.empty()), level)) {
      infos.emplace_back(*type, std::move(*values), *constants);
    }
  }
  return infos;
}

int AbilityDatabaseElement::GetEffectMultiplier(std::span<const int> chargeCost,
                                                const GameplayConstants& constants) {
  RequireEntries("The ChargeData that charges a support skill", chargeCost.size(), 2);
  const int width = chargeCost[0];
  const int height = chargeCost[1];
  // The shorter side decides the step. If the minimum were 3, a gem of 4 by 3 would have step 0
  // and give 12 times the first table entry.
  const int sizeStep = std::min(width, height) - constants.MinSupportDimensionForMultiplier;
  if (sizeStep < 0) return width * height * constants.PercentMultiplier;
  const std::vector<int>& bySize = constants.SupportMultiplierBySize;
  // Sizes past the end of the table use its last entry.
  return width * height * bySize.at(std::min<size_t>(sizeStep, bySize.size() - 1));
}

}  // namespace tarvocore
