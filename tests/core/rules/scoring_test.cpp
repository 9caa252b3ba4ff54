/*
 * Checks explosion summaries in three ways: the counter gems they earn, whether a board could
 * produce them at all, and the order of their fields in a message. The test helper adds up the
 * totals from the counts of each colour, so a contradictory total has to be set by hand.
 */
#include <gtest/gtest.h>

#include "core/rules/test_match.h"

namespace tarvocore {
namespace {

TEST(Scoring, TurnsAnExplosionIntoCounterGems) {
  struct Case {
    const char* name;
    ExplosionChainInfo explosion;
    int amount;
    int counter = 5;
  };
  // The counts in braces are normal, crash, garbage and power gem pieces, in that order. With 2
  // crash gems and 19 garbage gems the sum is 2 + 1.9, and the fraction is dropped to give 3.
  const Case cases[] = {
      {"one for each gem", Explosion(1, {{RED, {4}}}), 4},
      {"chain and colour bonuses", Explosion(2, {{RED, {3}}, {BLUE, {0, 1, 0, 4}}}), 16},
      {"a diamond is no colour, and weaker", Explosion(1, {{RED, {5}}, {COLORLESS, {0, 1}}}, {}, true), 4, 3},
      {"a large power gem earns more", Explosion(1, {{RED, {0, 0, 0, 9}}}), 22},
      {"ten gems are no group yet", Explosion(1, {{RED, {10}}}), 10},
      {"eleven are", Explosion(1, {{RED, {11}}}), 12},
      {"the last chain bonus serves longer chains", Explosion(12, {{RED, {1, 1}}}), 48},
      {"counter gems count a tenth", Explosion(1, {{RED, {1, 1}}, {COLORLESS, {0, 0, 19}}}), 3},
      {"single precision: 1.15 x 20 is 23, not just under", Explosion(1, {{RED, {0, 10}}, {BLUE, {0, 10}}}),
       23},
  };
  for (const auto& [name, explosion, amount, counter] : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(explosion.IsPossible());
    EXPECT_EQ(explosion.CalculateTotalExplosionChain().Amount, amount);
    EXPECT_EQ(explosion.CalculateTotalExplosionChain().Counter, counter);
  }
}

TEST(Scoring, KnowsWhatNoBoardCanProduce) {
  // The largest explosion that passes: one power gem of 6 by 14 fills all 84 cells.
  EXPECT_TRUE(Explosion(1, {{RED, {0, 0, 0, 84}}}, {{RED, 6, 14, 0, 0}}).IsPossible());

  // Eight pieces cover two 2 by 2 power gems, so the overlapping pair fails for its shared cell
  // and not for its area; 3 by 3 needs 9 and is one too many.
  const auto pieces = [](std::vector<PowerGemExplosionData> powerGems) {
    return Explosion(1, {{RED, {0, 0, 0, 8}}}, std::move(powerGems));
  };
  // The helper would total 50, so the total is lowered afterwards to contradict the colour.
  ExplosionChainInfo understated = Explosion(1, {{RED, {50}}});
  understated.TotalGemCounts.NormalGemCount = 2;
  // Several rows sit just past a limit: 40 + 1 + 44 is 85 gems for 84 cells, and a width of 2 from
  // column 5 reaches column 6. In the hidden negative, -4 + 8 gives a plausible total of 4, so
  // only a look at each colour finds it.
  const std::pair<const char*, ExplosionChainInfo> cases[] = {
      {"no chain step", Explosion(0, {{RED, {4}}})},
      {"more gems than cells", Explosion(1, {{RED, {40, 1, 0, 44}}})},
      {"a negative count", Explosion(1, {{RED, {8, 0, 0, -4}}})},
      {"a negative count hidden by another", Explosion(1, {{RED, {-4}}, {BLUE, {8}}})},
      {"a colour above its total", understated},
      {"an unknown colour", Explosion(1, {{5, {4}}})},
      {"a power gem over the edge", pieces({{RED, 2, 2, 5, 0}})},
      {"a power gem far off", pieces({{RED, 2, 2, 0, INT32_MAX}})},
      {"a power gem one wide", pieces({{RED, 1, 4, 0, 0}})},
      {"a power gem of diamonds", pieces({{COLORLESS, 2, 2, 0, 0}})},
      {"overlapping power gems", pieces({{RED, 2, 2, 0, 0}, {RED, 2, 2, 1, 1}})},
      {"more area than pieces", pieces({{RED, 3, 3, 0, 0}})},
  };
  for (const auto& [name, explosion] : cases) {
    EXPECT_FALSE(explosion.IsPossible()) << name;
  }
}

TEST(Scoring, TheSummaryTravelsInItsDocumentedOrder) {
  const Packet sent = Message(Explosion(2, {{YELLOW, {5, 1, 7, 6}}}, {{YELLOW, 2, 3, 4, 9}}, true));
  // After the totals come the number of colours, the counts of each colour followed by its key,
  // then the number of power gems and their fields.
  const Packet expected =
      Message(MessageCode::GemExplosionRequest, 2, true, 5, 1, 7, 6, 1, 5, 1, 7, 6, 3, 1, 3, 2, 3, 4, 9);
  EXPECT_TRUE(std::ranges::equal(sent.Bytes(), expected.Bytes()));
}

}  // namespace
}  // namespace tarvocore
