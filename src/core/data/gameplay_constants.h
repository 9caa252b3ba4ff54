#pragma once

#include <string>
#include <vector>

namespace tarvo {
class Fields;
}

namespace tarvocore {

/// The title data "GameplayConstants": the tuning of a match and of a few screens.
struct GameplayConstants {
  // Health and skills.
  int HealthMultiplier = 0;                     ///< Internal health units to one shown point.
  int PercentMultiplier = 0;                    ///< The number that stands for 100 % in skill data.
  float HealthModifierBaseValue = 1;            ///< Shown beside the rank's modifier.
  std::vector<float> HealthModifierByRank;      ///< By the higher rank of the two sides.
  std::vector<float> AffinitySuperChargeBonus;  ///< By affinity level: factor on charge from that colour.
  int MinSupportDimensionForMultiplier = 0;     ///< Shortest power-gem side that earns a multiplier.
  std::vector<int> SupportMultiplierBySize;

  // The sequence of pairs. Each probability is a pair of weights: {initial, final}.
  std::vector<float> DoubleNormalProbability;
  std::vector<float> SingleCrashProbability;
  std::vector<float> DoubleCrashProbability;
  int GemProbabilitySwitchTime = 0;      ///< Seconds until the final weights apply.
  bool RampProbabilityOverTime = false;  ///< Blend towards them instead of switching.
  float ColorSpawnCorrectionFactor = 0;  ///< How strongly a colour that is ahead is held back.
  int DiamondSpawnRate = 0;              ///< One pair in this many holds a diamond.
  bool DiamondsSpawnTop = false;

  // Pace. Speeds are rows per second.
  int GemSpeedUpInterval = 0;         ///< Milliseconds between speed steps.
  std::vector<float> GemDropDelay;    ///< By step: milliseconds before a new pair falls.
  std::vector<float> GemNormalSpeed;  ///< By step.
  float GemSlowSpeed = 0;
  float GemFastSpeed = 0;
  float GemDropSpeed = 0;
  float StackFallingSpeed = 0;
  float GarbageFallSpeed = 20;
  float GemExplosionDuration = 0;    ///< Seconds for an explosion to spread by one gem.
  float GemExplosionChainDelay = 0;  ///< Seconds between the steps of a chain.

  // Counter gems.
  int GarbageGemBonusTimeStartDelayInSec = 0;
  int GarbageGemBonusTimeGrowthPeriodInSec = 0;
  int GarbageGemDefenderValue = 0;  ///< Gems of an answer that cancel one queued gem.

  // Overstack.
  float BoardClearDamagePercentage = 0;  ///< Fraction of the maximum health that it costs.
  int BoardClearRowCount = 0;
  float OverstackStartDropDelay = 0;
  float OverstackRowDropTime = 0;

  // The computer opponent.
  int MaxAIDifficulty = 0;
  float MinAITurnTime = 0;

  // How hits are shown. The two limits are fractions of the maximum health.
  float AttackLightPercent = 0;
  float AttackMediumPercent = 0;
  float SupportMoveAnimateDelaySeconds = 0;
  bool ShouldUseKOSlowMotion = false;

  // Online play.
  int DemotionRankPoints = 0;            ///< How far below a rank's minimum a player keeps it.
  int MinVictoriesToUnlockSupport1 = 0;  ///< Counts ranked battles, won or lost.
  int MinVictoriesToUnlockSupport2 = 0;
  int MaxNumFriends = 0;
  /// Seconds of a ranked search without a rival, after which the game asks whether to go on.
  float LoneSearchSeconds = 60;
  std::string MatchRequestMessage;
  std::string FriendRequestMessage;

  // Banners, notifications and prompts.
  float MaxPromoSwapTime = 0;
  int MinutesBeforePvPEnd = 4880;
  int MinutesBeforePvEEnd = 2440;
  int BattlesBeforeRatingPrompt = 0;
  int androidHoursBeforeRatingRePrompt = 0;
  std::string androidMarketplaceURLPrefix;
  int MinMegabytesToPromptForCarrierData = 0;

  void Describe(tarvo::Fields& fields);

  /// Throws TitleDataError for a value that the rules divide by, or a table that they index, and cannot use.
  void Validate() const;

  /// What internal health is divided by to show it.
  int HealthUnit() const { return HealthMultiplier > 0 ? HealthMultiplier : 1; }
};

}  // namespace tarvocore
