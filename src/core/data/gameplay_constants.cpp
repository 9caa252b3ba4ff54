/*
 * Ties the tuning values of a match to their keys in the title data and rejects values that the
 * rules cannot calculate with. Describe pairs the members with their keys, and Validate then
 * judges the members as they stand, so it belongs after Describe. A freshly constructed object
 * does not pass, because PercentMultiplier starts at 0 and the tables start empty. Validate
 * changes nothing; a problem reaches the caller as the TitleDataError that one of the helpers
 * throws.
 */
#include "core/data/gameplay_constants.h"

#include "base/fields.h"
#include "core/data/constants.h"
#include "core/data/title_data_error.h"

namespace tarvocore {

void GameplayConstants::Describe(tarvo::Fields& fields) {
  // Validate leaves this one out because HealthUnit() copes with it: zero or a negative number
  // makes it divide by 1.
  fields.Optional("HealthMultiplier", HealthMultiplier);
  fields.Optional("PercentMultiplier", PercentMultiplier);
  fields.Optional("HealthModifierBaseValue", HealthModifierBaseValue);
  fields.Optional("HealthModifierByRank", HealthModifierByRank);
  fields.Optional("AffinitySuperChargeBonus", AffinitySuperChargeBonus);
  fields.Optional("MinSupportDimensionForMultiplier", MinSupportDimensionForMultiplier);
  fields.Optional("SupportMultiplierBySize", SupportMultiplierBySize);
  fields.Optional("DoubleNormalProbability", DoubleNormalProbability);
  fields.Optional("SingleCrashProbability", SingleCrashProbability);
  fields.Optional("DoubleCrashProbability", DoubleCrashProbability);
  fields.Optional("GemProbabilitySwitchTime", GemProbabilitySwitchTime);
  fields.Optional("RampProbabilityOverTime", RampProbabilityOverTime);
  fields.Optional("ColorSpawnCorrectionFactor", ColorSpawnCorrectionFactor);
  fields.Optional("DiamondSpawnRate", DiamondSpawnRate);
  fields.Optional("DiamondsSpawnTop", DiamondsSpawnTop);
  fields.Optional("GemSpeedUpInterval", GemSpeedUpInterval);
  fields.Optional("GemDropDelay", GemDropDelay);
  fields.Optional("GemNormalSpeed", GemNormalSpeed);
  fields.Optional("GemSlowSpeed", GemSlowSpeed);
  fields.Optional("GemFastSpeed", GemFastSpeed);
  fields.Optional("GemDropSpeed", GemDropSpeed);
  fields.Optional("StackFallingSpeed", StackFallingSpeed);
  fields.Optional("GarbageFallSpeed", GarbageFallSpeed);
  fields.Optional("GemExplosionDuration", GemExplosionDuration);
  fields.Optional("GemExplosionChainDelay", GemExplosionChainDelay);
  fields.Optional("GarbageGemBonusTimeStartDelayInSec", GarbageGemBonusTimeStartDelayInSec);
  fields.Optional("GarbageGemBonusTimeGrowthPeriodInSec", GarbageGemBonusTimeGrowthPeriodInSec);
  fields.Optional("GarbageGemDefenderValue", GarbageGemDefenderValue);
  fields.Optional("BoardClearDamagePercentage", BoardClearDamagePercentage);
  fields.Optional("BoardClearRowCount", BoardClearRowCount);
  fields.Optional("OverstackStartDropDelay", OverstackStartDropDelay);
  fields.Optional("OverstackRowDropTime", OverstackRowDropTime);
  fields.Optional("MaxAIDifficulty", MaxAIDifficulty);
  fields.Optional("MinAITurnTime", MinAITurnTime);
  fields.Optional("AttackLightPercent", AttackLightPercent);
  fields.Optional("AttackMediumPercent", AttackMediumPercent);
  fields.Optional("SupportMoveAnimateDelaySeconds", SupportMoveAnimateDelaySeconds);
  fields.Optional("ShouldUseKOSlowMotion", ShouldUseKOSlowMotion);
  fields.Optional("DemotionRankPoints", DemotionRankPoints);
  fields.Optional("MinVictoriesToUnlockSupport1", MinVictoriesToUnlockSupport1);
  fields.Optional("MinVictoriesToUnlockSupport2", MinVictoriesToUnlockSupport2);
  fields.Optional("MaxNumFriends", MaxNumFriends);
  fields.Optional("LoneSearchSeconds", LoneSearchSeconds);
  fields.Optional("MatchRequestMessage", MatchRequestMessage);
  fields.Optional("FriendRequestMessage", FriendRequestMessage);
  fields.Optional("MaxPromoSwapTime", MaxPromoSwapTime);
  fields.Optional("MinutesBeforePvPEnd", MinutesBeforePvPEnd);
  fields.Optional("MinutesBeforePvEEnd", MinutesBeforePvEEnd);
  fields.Optional("BattlesBeforeRatingPrompt", BattlesBeforeRatingPrompt);
  fields.Optional("androidHoursBeforeRatingRePrompt", androidHoursBeforeRatingRePrompt);
  fields.Optional("androidMarketplaceURLPrefix", androidMarketplaceURLPrefix);
  fields.Optional("MinMegabytesToPromptForCarrierData", MinMegabytesToPromptForCarrierData);
}

// The first failing check throws, so one call reports one problem even when several fields are
// bad.
void GameplayConstants::Validate() const {
  // The probability tables are read as {initial, final}. A table with one weight is refused, and a
  // third entry passes.
  constexpr size_t INITIAL_AND_FINAL = 2;
  // One entry more than there are support skills, so that an affinity level equal to
  // NUMSUPPORTSKILLS is still a valid index.
  constexpr size_t AFFINITY_LEVELS = 1 + Constants::NUMSUPPORTSKILLS;
  RequirePositive("PercentMultiplier", PercentMultiplier);
  // As one pair in this many holds a diamond, 1 is the lowest rate accepted. Zero cannot be used
  // to switch diamonds off.
  RequirePositive("DiamondSpawnRate", DiamondSpawnRate);
  RequirePositive("GemSpeedUpInterval", GemSpeedUpInterval);
  // The growth period must be above zero, whereas the start delay beside it is not checked and may
  // be zero.
  RequirePositive("GarbageGemBonusTimeGrowthPeriodInSec", GarbageGemBonusTimeGrowthPeriodInSec);
  RequirePositive("GarbageGemDefenderValue", GarbageGemDefenderValue);
  // Without a third argument the minimum is one entry, so this only rules out an empty table.
  RequireEntries("HealthModifierByRank", HealthModifierByRank.size());
  RequireEntries("AffinitySuperChargeBonus", AffinitySuperChargeBonus.size(), AFFINITY_LEVELS);
  RequireEntries("SupportMultiplierBySize", SupportMultiplierBySize.size());
  RequireEntries("DoubleNormalProbability", DoubleNormalProbability.size(), INITIAL_AND_FINAL);
  RequireEntries("SingleCrashProbability", SingleCrashProbability.size(), INITIAL_AND_FINAL);
  RequireEntries("DoubleCrashProbability", DoubleCrashProbability.size(), INITIAL_AND_FINAL);
  // The two tables by speed step are checked separately and may differ in length. Code that
  // indexes both has to limit the step for each table on its own.
  RequireEntries("GemDropDelay", GemDropDelay.size());
  RequireEntries("GemNormalSpeed", GemNormalSpeed.size());
}

}  // namespace tarvocore
