#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "base/random_source.h"
#include "core/rules/gem.h"

namespace tarvocore {

struct GameplayConstants;

enum class GemPairTypes { DoubleNormal, SingleCrash, DoubleCrash };

/// Makes the one sequence of pairs that both sides of a match receive, and hands out gem ids.
/// A pair is made when the faster side first needs it and kept for the other. Owned by the room.
class GemGenerator {
 public:
  /// `gameplayConstants` outlives the generator.
  explicit GemGenerator(const GameplayConstants& gameplayConstants);

  /// Each starts the sequence, both positions and the gem ids again from zero.
  void Initialize();
  void Initialize(uint64_t seed);
  void Initialize(std::unique_ptr<tarvo::RandomSource> randomGenerator);

  /// New gem objects for the side's next pair; none for a side other than 0 and 1.
  std::optional<GemPair> GenerateRandomGemPair(int side, float elapsedSeconds);

  GemPtr GenerateGem(int colorIndex, bool isCrash, PowerGemPosition piece);
  GemPtr GenerateGarbageGem(int colorIndex, int counter);

  int GetCurrentGemID() const { return gemID; }
  void IncrementGemID(int count) { gemID += count; }

  tarvo::RandomSource& RandomGenerator() { return *_randomGenerator; }

  /// How many generated pairs each side has received.
  int PlayerOneNextGemIndex = 0;
  int PlayerTwoNextGemIndex = 0;

 private:
  static constexpr int NUM_PAIR_TYPES = 3;
  static constexpr int NO_COLOR = -1;

  /// A gem of the sequence, kept small because a server holds thousands of sequences.
  struct PlannedGem {
    int id = 0;
    uint8_t color = 0;
    bool isCrash = false;
  };
  using PlannedPair = std::array<PlannedGem, 2>;

  void InitializeGemTracking();
  PlannedPair GeneratePair(float elapsedSeconds);
  void UpdateProbabilityWeights(float elapsedSeconds);
  GemPairTypes GetRandomGemCrashTypeFromWeights();
  void GetRandomGemColors(PlannedPair& pair);
  int GetRandomColor(int bannedColor);
  void GiveCrashToRarerColor(PlannedPair& pair) const;
  void PlaceDiamondWhenDue(PlannedPair& pair) const;
  void UpdateColorWeights();

  const GameplayConstants& constants;
  std::unique_ptr<tarvo::RandomSource> _randomGenerator;
  std::vector<PlannedPair> _generatedGems;
  std::array<float, NUM_PAIR_TYPES> pairTypeWeightedIntervals{};
  std::array<float, Constants::NUMCOLORS> colorWeightedIntervals{};
  std::array<int, Constants::NUMCOLORS> relativeColorCounts{};  ///< Gems dealt beyond the rarest colour's.
  std::array<int, Constants::NUMCOLORS> crashColorCounts{};
  int gemID = 0;
};

}  // namespace tarvocore
