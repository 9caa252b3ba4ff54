/*
 * Builds one list of gem pairs on demand and deals it to two sides, each with its own position in
 * the list. A request past the end makes a new pair: elapsed time sets the odds of crash gems,
 * colours are drawn, a lone crash gem may change places, and a diamond may replace one gem. Counts
 * of what was dealt feed back into the next pair, so the order of these steps matters. Planned,
 * single and garbage gems take their ids from one counter.
 */
#include "core/rules/gem_generator.h"

#include <algorithm>
#include <cmath>

#include "core/data/gameplay_constants.h"

namespace tarvocore {
namespace {

constexpr int INITIAL_PROBABILITY = 0;
constexpr int FINAL_PROBABILITY = 1;

float Lerp(float from, float to, float fraction) {
  if (fraction <= 0) return from;
  if (fraction >= 1) return to;
  return from + fraction * (to - from);
}

}  // namespace

GemGenerator::GemGenerator(const GameplayConstants& gameplayConstants) : constants(gameplayConstants) {
  Initialize();
}

void GemGenerator::Initialize() {
  Initialize(std::make_unique<tarvo::SeededRandom>());
}

void GemGenerator::Initialize(uint64_t seed) {
  Initialize(std::make_unique<tarvo::SeededRandom>(seed));
}

void GemGenerator::Initialize(std::unique_ptr<tarvo::RandomSource> randomGenerator) {
  _randomGenerator = std::move(randomGenerator);
  InitializeGemTracking();
}

void GemGenerator::InitializeGemTracking() {
  _generatedGems.clear();
  PlayerOneNextGemIndex = 0;
  PlayerTwoNextGemIndex = 0;
  relativeColorCounts = {};
  crashColorCounts = {};
  // Cumulative weights, so equal steps give four colours the same chance for the first pair.
  colorWeightedIntervals = {0.25f, 0.5f, 0.75f, 1};
  gemID = 0;
}

std::optional<GemPair> GemGenerator::GenerateRandomGemPair(int side, float elapsedSeconds) {
  if (side != PlayerIndex::One && side != PlayerIndex::Two) return std::nullopt;
  int& position = side == PlayerIndex::One ? PlayerOneNextGemIndex : PlayerTwoNextGemIndex;
  // The side in front triggers the making of a pair, so its elapsed time decides the odds; the
  // side behind gets the stored pair whatever its own time is.
  while (position >= std::ssize(_generatedGems)) {
    _generatedGems.push_back(GeneratePair(elapsedSeconds));
  }

  // Both sides receive gems with the same ids but never share a Gem object.
  const auto create = [](const PlannedGem& gem) {
    return std::make_shared<Gem>(gem.id, gem.color, gem.isCrash, PowerGemPosition::nonPowerGem, 0);
  };
  const auto& [first, second] = _generatedGems.at(position++);
  return GemPair(create(first), create(second));
}

GemPtr GemGenerator::GenerateGem(int colorIndex, bool isCrash, PowerGemPosition piece) {
  return std::make_shared<Gem>(gemID++, colorIndex, isCrash, piece, 0);
}

GemPtr GemGenerator::GenerateGarbageGem(int colorIndex, int counter) {
  return std::make_shared<Gem>(gemID++, colorIndex, false, PowerGemPosition::nonPowerGem, counter);
}

GemGenerator::PlannedPair GemGenerator::GeneratePair(float elapsedSeconds) {
  UpdateProbabilityWeights(elapsedSeconds);
  const GemPairTypes type = GetRandomGemCrashTypeFromWeights();

  PlannedPair pair;
  if (type == GemPairTypes::DoubleCrash) {
    pair[0].isCrash = pair[1].isCrash = true;
  } else if (type == GemPairTypes::SingleCrash) {
    pair[_randomGenerator->Value() >= 0.5 ? 0 : 1].isCrash = true;
  }
  GetRandomGemColors(pair);
  // Must come before the diamond is placed, because it looks up the crash count by each gem's
  // colour.
  if (type == GemPairTypes::SingleCrash) GiveCrashToRarerColor(pair);
  PlaceDiamondWhenDue(pair);

  for (PlannedGem& gem : pair) {
    gem.id = gemID++;
    // A diamond uses up an id but stays out of the colour balance.
    if (gem.color == Constants::DIAMONDINDEX) continue;
    ++relativeColorCounts[gem.color];
    if (gem.isCrash) ++crashColorCounts[gem.color];
  }
  UpdateColorWeights();
  return pair;
}

// Progress is 0 before the switch time and 1 from then on. With ramping it grows evenly: 30
// seconds of 120 give 0.25, which moves each weight a quarter of the way to its final value.
void GemGenerator::UpdateProbabilityWeights(float elapsedSeconds) {
  const auto switchTime = static_cast<float>(constants.GemProbabilitySwitchTime);
  float progress = 0;
  if (elapsedSeconds >= switchTime) {
    progress = 1;
  } else if (constants.RampProbabilityOverTime) {
    progress = elapsedSeconds / switchTime;
  }

  const auto weight = [progress](const auto& range) {
    return Lerp(range[INITIAL_PROBABILITY], range[FINAL_PROBABILITY], progress);
  };
  // Weights of 0.6, 0.3 and 0.1 are stored as 0.6, 0.9 and 1.0, so a draw of 0.7 means a single
  // crash. They need not add up to 1, since the draw is scaled by the total.
  auto& [upToNormal, upToSingleCrash, total] = pairTypeWeightedIntervals;
  upToNormal = weight(constants.DoubleNormalProbability);
  upToSingleCrash = upToNormal + weight(constants.SingleCrashProbability);
  total = upToSingleCrash + weight(constants.DoubleCrashProbability);
}

GemPairTypes GemGenerator::GetRandomGemCrashTypeFromWeights() {
  const auto& [upToNormal, upToSingleCrash, total] = pairTypeWeightedIntervals;
  const double draw = _randomGenerator->Value() * total;
  if (draw > upToSingleCrash) return GemPairTypes::DoubleCrash;
  return draw > upToNormal ? GemPairTypes::SingleCrash : GemPairTypes::DoubleNormal;
}

void GemGenerator::GetRandomGemColors(PlannedPair& pair) {
  auto& [first, second] = pair;
  first.color = static_cast<uint8_t>(GetRandomColor(NO_COLOR));
  // Two crash gems of one colour would destroy each other as they land.
  second.color =
      static_cast<uint8_t>(GetRandomColor(first.isCrash && second.isCrash ? first.color : NO_COLOR));
}

// Draws on the line of cumulative weights, with the banned colour's stretch cut out of it.
int GemGenerator::GetRandomColor(int bannedColor) {
  const auto startOf = [this](int color) { return color == 0 ? 0 : colorWeightedIntervals[color - 1]; };
  const float bannedWeight =
      bannedColor == NO_COLOR ? 0 : colorWeightedIntervals[bannedColor] - startOf(bannedColor);
  // With four equal weights of 0.25 and colour 1 banned, the draw covers 0 to 0.75. Colours above
  // the banned one move down by its weight: colour 3 then starts at 0.5 and colour 2 at 0.25, so a
  // draw of 0.3 gives colour 2.
  const double draw = _randomGenerator->Value() * (colorWeightedIntervals.back() - bannedWeight);

  const int lowest = bannedColor == 0 ? 1 : 0;
  for (int color = Constants::NUMCOLORS - 1; color > lowest; --color) {
    if (color == bannedColor) continue;
    if (draw > startOf(color) - (color > bannedColor ? bannedWeight : 0)) return color;
  }
  return lowest;
}

void GemGenerator::GiveCrashToRarerColor(PlannedPair& pair) const {
  auto& [first, second] = pair;
  // With 3 crash gems dealt in the first colour and 5 in the second, the lead is -2 and the first
  // gem gets the crash. On a tie, or with two gems of one colour, the random choice stands.
  const int lead = crashColorCounts[first.color] - crashColorCounts[second.color];
  if (lead == 0) return;
  first.isCrash = lead < 0;
  second.isCrash = lead > 0;
}

void GemGenerator::PlaceDiamondWhenDue(PlannedPair& pair) const {
  // The pair being made is not in the list yet, hence the 1. At a rate of 25, pairs 25 and 50 get
  // a diamond; the first pair never does, even at a rate of 1.
  const auto number = std::ssize(_generatedGems) + 1;
  if (number == 1 || number % constants.DiamondSpawnRate != 0) return;
  // Replaces the whole gem, so a crash flag on it is lost; the id is assigned afterwards.
  pair[constants.DiamondsSpawnTop ? 1 : 0] = {.color = Constants::DIAMONDINDEX};
}

// The further a colour is ahead of the rarest one, the less likely it is to come next.
void GemGenerator::UpdateColorWeights() {
  const int rarest = std::ranges::min(relativeColorCounts);
  float total = 0;
  for (int color = 0; color < Constants::NUMCOLORS; ++color) {
    // Keeps the rarest colour at 0, so the counts hold differences and not totals.
    relativeColorCounts[color] -= rarest;
    const double lead = relativeColorCounts[color];
    // With a factor of 1, leads of 3, 0, 1 and 0 weigh 0.25, 1, 0.5 and 1, stored as 0.25, 1.25,
    // 1.75 and 2.75. A larger factor corrects harder, and 0 makes the colours equal.
    total += static_cast<float>(std::pow(1 / (lead + 1), double{constants.ColorSpawnCorrectionFactor}));
    colorWeightedIntervals[color] = total;
  }
}

}  // namespace tarvocore
