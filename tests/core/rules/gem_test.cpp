/*
 * Pins down how gems, power gems, the falling pair, garbage text and colour names behave, with
 * objects built afresh in each test. Boards are indexed by column and then row, with row 0 at the
 * bottom, so falling lowers the row.
 */
#include <gtest/gtest.h>

#include "core/rules/active_gem_data.h"
#include "core/rules/garbage_drop.h"
#include "core/rules/gem_color_code.h"
#include "core/rules/power_gem.h"

namespace tarvocore {
namespace {

using enum PowerGemPosition;

// Each call makes a separate gem, so comparing pointers tells which one ended up in a cell.
GemPtr PlainGem() {
  return std::make_shared<Gem>(0, 0, false, nonPowerGem, 0);
}

TEST(Gem, TakesItsTypeFromTheFirstRuleThatHolds) {
  const Gem diamond(1, Constants::DIAMONDINDEX, true, nonPowerGem, 0);
  EXPECT_EQ(diamond.Type(), GemType::DiamondGem);
  EXPECT_FALSE(diamond.IsCrash);

  // Meets two rules at once, a power gem reference and a counter of 3: the reference wins, and the
  // deletion mark changes nothing.
  Gem gem(2, 1, false, topEdge, 3);
  gem.SetPowerGemRef(std::make_shared<PowerGem>(1, 0, 0, 3, 2, 1));
  gem.MarkedForDelete = true;
  EXPECT_EQ(gem.Type(), GemType::PowerGem);

  const GemPtr copy = gem.DeepCopy();
  EXPECT_TRUE(copy->Equals(gem));
  EXPECT_FALSE(copy->MarkedForDelete || copy->PowerGemRef());

  // Clearing the reference also resets the edge piece, and the counter of 3 then decides the type.
  gem.SetPowerGemRef(nullptr);
  EXPECT_EQ(gem.Type(), GemType::CounterGem);
  EXPECT_EQ(gem.PowerGemPiece, nonPowerGem);
}

TEST(PowerGem, FallsWithItsGemsUntilAnyColumnIsBlocked) {
  GemGrid board;
  // Blocks only the right column: column 2 could fall 5 rows but column 3 only 2, and the shorter
  // distance counts.
  board[3][2] = PlainGem();
  PowerGem power(1, 2, 5, 2, 2, 0);
  for (const auto& [column, row] : {std::pair{2, 5}, {2, 6}, {3, 5}, {3, 6}}) {
    board[column][row] = PlainGem();
  }
  const GemPtr topRight = board[3][6];

  ASSERT_EQ(power.CanFallDistance(board), 2);
  // A move by 0 leaves every gem in place; the move by 2 then takes the top right gem from row 6
  // to row 4.
  power.MovePowerGemDown(0, board);
  power.MovePowerGemDown(2, board);
  EXPECT_EQ(power.Y, 3);
  EXPECT_EQ(board[3][4], topRight);
  EXPECT_FALSE(board[2][5] || board[2][6] || board[3][5] || board[3][6]);
  EXPECT_FALSE(power.CanFall(board));
}

TEST(PowerGem, IsBlockedByTheBordersOfTheBoard) {
  const GemGrid empty;
  const PowerGem bottomLeft(1, 0, 0, 2, 2, 0);
  // Covers columns 4 and 5 and rows 12 and 13, the last ones of the board.
  const PowerGem topRight(2, 4, 12, 2, 2, 0);
  for (const PowerGemPosition edge : {bottomEdge, leftEdge, topEdge, rightEdge}) {
    EXPECT_EQ(bottomLeft.IsEdgeOccupied(empty, edge), edge == bottomEdge || edge == leftEdge);
    EXPECT_EQ(topRight.IsEdgeOccupied(empty, edge), edge == topEdge || edge == rightEdge);
  }
  EXPECT_EQ(topRight.CanFallDistance(empty), 12);
}

TEST(ActiveGemData, TurnsItsSecondGemAroundTheFirst) {
  using enum RelativePosition;
  const std::tuple<RelativePosition, int, int, int> cases[] = {
      {north, 3, 13, 12}, {east, 4, 12, 12}, {south, 3, 11, 11}, {west, 2, 12, 12}};
  ActiveGemData pair({PlainGem(), PlainGem()});
  for (const auto& expected : cases) {
    pair.RelativePosition = std::get<0>(expected);
    EXPECT_EQ(std::tuple(pair.RelativePosition, pair.GetSecondPieceColumn(), pair.GetSecondPieceRow(),
                         pair.GetLowestRowOccupied()),
              expected);
  }
}

TEST(GarbageDrop, ReadsItsText) {
  // Empty parts are skipped and numbers after the fifth ignored, while fewer than five numbers
  // give an all-zero drop.
  EXPECT_EQ(GarbageDrop("17,,1,4,2,5,99"), GarbageDrop(17, 1, 4, 2, 5));
  EXPECT_EQ(GarbageDrop("17,1,4,2"), GarbageDrop(0, 0, 0, 0, 0));
  EXPECT_THROW(GarbageDrop("17,1,x,2,5"), std::invalid_argument);
}

TEST(GemColorCode, TranslatesOnlyRealColours) {
  const auto translate = [](const std::string& term) { return "<" + term + ">"; };
  EXPECT_EQ(GemColorCodeExtension::GetColorName(GemColorCode::B, true, translate),
            "<IDS_TARVO_D01_GENERIC_COLOR_BLUE_FEM>");
  EXPECT_EQ(GemColorCodeExtension::GetColorName(GemColorCode::D, true, translate), "d");
}

TEST(Gem, ComparesHowItPlaysAndWritesItsLowBytes) {
  const Gem gem(7, 2, true, bottomEdge, 300);
  EXPECT_TRUE(gem.Equals(Gem(8, 2, true, bottomEdge, 300)));
  for (const Gem& other : {Gem(7, 1, true, bottomEdge, 300), Gem(7, 2, false, bottomEdge, 300),
                           Gem(7, 2, true, topEdge, 300), Gem(7, 2, true, bottomEdge, 2)}) {
    EXPECT_FALSE(gem.Equals(other));
  }

  // The byte already there shows that ToBytes appends. Colour, crash flag, id and counter follow,
  // and of 300 only 300 - 256 = 44 is kept.
  std::vector<uint8_t> bytes = {9};
  gem.ToBytes(bytes);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{9, 2, 1, 7, 300 % 256}));
}

}  // namespace
}  // namespace tarvocore
