/*
 * Ties the counter-gem values to their title data keys and checks the few that could break the
 * calculation. Unlike a table that starts empty, the defaults here already satisfy Validate: the
 * group size is 10, and the three tables hold 10, 4 and 13 entries.
 */
#include "core/data/garbage_drop_settings.h"

#include "base/fields.h"
#include "core/data/title_data_error.h"

namespace tarvocore {

void GarbageDropSettings::Describe(tarvo::Fields& fields) {
  fields.Optional("NormalGemValue", NormalGemValue);
  fields.Optional("CrashGemValue", CrashGemValue);
  fields.Optional("GarbageGemValue", GarbageGemValue);
  fields.Optional("PowerGemBaseMultiplier", PowerGemBaseMultiplier);
  fields.Optional("PowerGemCubeMultiplier", PowerGemCubeMultiplier);
  fields.Optional("IgnoreCubeDimension", IgnoreCubeDimension);
  fields.Optional("TotalBonusGroupSize", TotalBonusGroupSize);
  fields.Optional("TotalBonusGroupValue", TotalBonusGroupValue);
  fields.Optional("ChainBonus", ChainBonus);
  fields.Optional("ColorMultiplier", ColorMultiplier);
  fields.Optional("DiamondModifierPercentage", DiamondModifierPercentage);
  fields.Optional("TechSkillChargePercentage", TechSkillChargePercentage);
  fields.Optional("NormalGarbageCooldown", NormalGarbageCooldown);
  fields.Optional("DiamondGarbageCooldown", DiamondGarbageCooldown);
  // This key is spelled "Pvp" and the next one "PvP"; the difference belongs to the data's key
  // names, so keep it.
  fields.Optional("PvpDropModBaseValue", PvpDropModBaseValue);
  fields.Optional("PvPDropModByRank", PvPDropModByRank);
}

void GarbageDropSettings::Validate() const {
  RequirePositive("TotalBonusGroupSize", TotalBonusGroupSize);
  // Longer chains use the last entry, so there must be at least one. A single entry would give
  // every chain the same bonus.
  RequireEntries("ChainBonus", ChainBonus.size());
  RequireEntries("ColorMultiplier", ColorMultiplier.size());
  RequireEntries("PvPDropModByRank", PvPDropModByRank.size());
}

}  // namespace tarvocore
