#pragma once

#include <vector>

namespace tarvo {
class Fields;
}

namespace tarvocore {

/// The title data "GarbageDropSettings": how many counter gems an explosion is worth.
struct GarbageDropSettings {
  // Counter gems for each exploded gem.
  float NormalGemValue = 1;
  float CrashGemValue = 1;
  float GarbageGemValue = 0.1f;
  float PowerGemBaseMultiplier = 2;
  float PowerGemCubeMultiplier = 0.5f;  ///< Added for each size step beyond IgnoreCubeDimension.
  int IgnoreCubeDimension = 2;

  // Bonuses.
  int TotalBonusGroupSize = 10;
  float TotalBonusGroupValue = 1;
  std::vector<int> ChainBonus = {0, 2, 4, 10, 16, 22, 28, 34, 40, 46};  ///< The last serves longer chains.
  std::vector<float> ColorMultiplier = {1, 1.15f, 1.3f, 1.5f};          ///< By number of colours.

  float DiamondModifierPercentage = 0.8f;   ///< Factor on a diamond explosion.
  float TechSkillChargePercentage = 0.35f;  ///< Share of the super earned by a diamond that explodes alone.

  // The count that the sent gems start with.
  int NormalGarbageCooldown = 5;
  int DiamondGarbageCooldown = 3;

  float PvpDropModBaseValue = 1;  ///< Shown beside the rank's modifier.
  /// Factor on the gems sent, by the higher rank of the two sides.
  std::vector<float> PvPDropModByRank = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1, 1};

  void Describe(tarvo::Fields& fields);

  /// Throws TitleDataError for a value that the rules cannot use.
  void Validate() const;
};

}  // namespace tarvocore
