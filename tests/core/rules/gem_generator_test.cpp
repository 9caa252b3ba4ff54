#include "core/rules/gem_generator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <deque>

#include "core/data/gameplay_constants.h"
#include "core/rules/game_room.h"

namespace tarvocore {
namespace {

class PairSequence : public testing::Test {
 protected:
  PairSequence() {
    constants.DoubleNormalProbability = {1, 0};
    constants.SingleCrashProbability = {0, 0};
    constants.DoubleCrashProbability = {0, 1};
    constants.GemProbabilitySwitchTime = 100;
    constants.DiamondSpawnRate = 1'000'000;
    generator.Initialize(1);
  }

  std::vector<GemPair> Deal(int count, float seconds = 0, int side = 0) {
    std::vector<GemPair> pairs(count);
    std::ranges::generate(pairs, [&] { return *generator.GenerateRandomGemPair(side, seconds); });
    return pairs;
  }

  /// How far the commonest colour leads the rarest among the gems that `counts` accepts.
  int Spread(const std::vector<GemPair>& pairs, bool (*counts)(const Gem&)) {
    std::array<int, 4> seen{};
    for (const auto& [first, second] : pairs) {
      seen.at(first->ColorIndex) += counts(*first);
      seen.at(second->ColorIndex) += counts(*second);
    }
    return std::ranges::max(seen) - std::ranges::min(seen);
  }

  GameplayConstants constants;
  GemGenerator generator{constants};
};

TEST_F(PairSequence, IsTheSameForBothSidesWhoeverIsAhead) {
  const std::vector<GemPair> ahead = Deal(30, 0, 1);
  const std::vector<GemPair> behind = Deal(30, 500, 0);
  for (size_t i = 0; i < ahead.size(); ++i) {
    EXPECT_EQ(GameRoom::ParseGemPairToString(ahead[i]), GameRoom::ParseGemPairToString(behind[i]));
    EXPECT_NE(ahead[i].First, behind[i].First);
  }
  EXPECT_FALSE(generator.GenerateRandomGemPair(2, 0));
}

TEST_F(PairSequence, MovesToItsFinalWeightsAtOnceOrOnARamp) {
  const std::tuple<bool, float, double> cases[] = {{false, 99, 0}, {false, 100, 1}, {true, 25, 0.25}};
  for (const auto& [ramp, seconds, crashShare] : cases) {
    constants.RampProbabilityOverTime = ramp;
    const auto crashes =
        std::ranges::count_if(Deal(2000, seconds), [](const GemPair& pair) { return pair.First->IsCrash; });
    EXPECT_NEAR(static_cast<double>(crashes) / 2000, crashShare, ramp ? 0.03 : 0);
  }
}

TEST_F(PairSequence, GivesTwoCrashGemsAnyTwoDifferentColoursEquallyOften) {
  std::map<std::pair<int, int>, int> seen;
  for (const auto& [first, second] : Deal(12'000, 100)) {
    ++seen[{first->ColorIndex, second->ColorIndex}];
  }
  for (const auto& [colors, count] : seen) {
    EXPECT_NE(colors.first, colors.second);
    EXPECT_NEAR(count, 1000, 120);
  }
}

TEST_F(PairSequence, KeepsColoursAndCrashGemsBalanced) {
  constants.ColorSpawnCorrectionFactor = 2;
  constants.DoubleNormalProbability = {0, 0};
  constants.SingleCrashProbability = {1, 1};
  const std::vector<GemPair> pairs = Deal(10'000);
  EXPECT_LE(Spread(pairs, [](const Gem&) { return true; }), 6);
  EXPECT_LE(Spread(pairs, [](const Gem& gem) { return gem.IsCrash; }), 6);
}

TEST_F(PairSequence, BringsADiamondAtItsRateButNeverFirst) {
  const std::tuple<int, bool, std::string> cases[] = {{3, false, "..1..1."}, {1, true, ".222222"}};
  for (const auto& [rate, onTop, expected] : cases) {
    constants.DiamondSpawnRate = rate;
    constants.DiamondsSpawnTop = onTop;
    generator.Initialize(1);
    std::string diamonds;
    for (const auto& [first, second] : Deal(7, 100)) {
      diamonds += first->Type() == GemType::DiamondGem    ? '1'
                  : second->Type() == GemType::DiamondGem ? '2'
                                                          : '.';
    }
    EXPECT_EQ(diamonds, expected);
  }
}

/// Hands out the given draws in order.
class ScriptedDraws : public tarvo::RandomSource {
 public:
  explicit ScriptedDraws(std::initializer_list<double> draws) : draws(draws) {}

  int Range(int min, int) override { return min; }
  double Value() override {
    if (draws.empty()) {
      ADD_FAILURE() << "more draws than scripted";
      return 0;
    }
    const double draw = draws.front();
    draws.pop_front();
    return draw;
  }

 private:
  std::deque<double> draws;
};

/// Colours as letters, lower case for a crash gem.
std::string Letters(const GemPair& pair) {
  const auto letter = [](const Gem& gem) {
    const char name = "RGBY"[gem.ColorIndex];
    return gem.IsCrash ? static_cast<char>(std::tolower(name)) : name;
  };
  return {letter(*pair.First), letter(*pair.Second)};
}

// Pair types weigh 1, 1, 1 (a draw to 1/3 is no crash, to 2/3 one crash); colours are held back by their
// lead.
TEST_F(PairSequence, DrawsEachStepFromTheWeightsThatTheEarlierPairsLeft) {
  constants.DoubleNormalProbability = constants.SingleCrashProbability =
      constants.DoubleCrashProbability = {1, 1};
  constants.ColorSpawnCorrectionFactor = 1;
  generator.Initialize(std::make_unique<ScriptedDraws>(std::initializer_list<double>{
      0.0, 0.0, 0.0,        // Two red gems: red now weighs 1/3 against 1 for each other colour.
      0.5, 0.7, 0.5, 0.5,   // The draw makes the first crash; two blues keep it there.
      0.5, 0.7, 0.55, 0.9,  // Blue has had a crash gem and yellow none, so yellow takes it.
      0.9, 0.5, 0.6,        // Two crash gems: green, then yellow from a draw that unbanned is green.
  }));
  std::vector<std::string> pairs;
  for (const GemPair& pair : Deal(4)) {
    pairs.push_back(Letters(pair));
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"RR", "bB", "By", "gy"}));
  EXPECT_EQ(generator.GetCurrentGemID(), 8);
}

}  // namespace
}  // namespace tarvocore
