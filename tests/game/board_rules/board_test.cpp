/*
 * Plays the board's rules on drawn boards: a test builds a board from a picture, deals a pair,
 * lets the turn run and compares the resulting picture, power gems, explosions and sent messages.
 * In the pictures capitals are plain gems, small letters crash gems, digits counter gems and the
 * asterisk a diamond. A finished turn sends 670, 620 and 630, preceded by one 660 for each
 * explosion. Further tests cover how the pair turns, moves and lands, the board message and its
 * refusal of bad values, and the charging of skills.
 */
#include "game/board/rules/board_messages.h"
#include "game/board/rules/player_skills.h"
#include "support/test_board.h"

namespace tarvo {
namespace {

using tarvocore::ExplosionGemCounts;
using tarvocore::MessageCode;
using tarvocore::Packet;
using tarvocore::RelativePosition;
using testing::ElementsAre;
using testing::IsEmpty;
using Rectangles = std::vector<std::array<int, 4>>;
using enum RelativePosition;

// clang-format off
TEST(PowerGems, FormGrowAndMerge) {
  // Rectangles read left column, bottom row, width, height. Fourteen rows of the same colour
  // therefore become {0, 0, 2, 12} and, from row 12 up, {0, 12, 2, 2}.
  const struct { const char* name; BoardPicture board; Rectangles expected; } cases[] = {
      {"a square fuses",             {"RR....",
                                      "RR...."}, {{0, 0, 2, 2}}},
      {"crash and counter gems block", {"Rr.R3.",
                                        "RR.RR."}, {}},
      {"a block grows right, then up", {"RRR...",
                                        "RRR...",
                                        "RRR..."}, {{0, 0, 3, 3}}},
      {"a partial row stays out",    {"RR....",
                                      "RRR...",
                                      "RRR..."}, {{0, 0, 3, 2}}},
      {"three squares merge",        {"GGGGGG",
                                      "GGGGGG"}, {{0, 0, 6, 2}}},
      {"unequal heights stay apart", {"..BB..",
                                      "BBBB..",
                                      "BBBB.."}, {{0, 0, 2, 2}, {2, 0, 2, 3}}},
      {"twelve rows at most", Stack(14, "YY...."), {{0, 0, 2, 12}, {0, 12, 2, 2}}},
  };
  for (const auto& [name, board, expected] : cases) {
    EXPECT_EQ(TestBoard(board).PowerGems(), expected) << name;
  }
}

TEST(PowerGems, GrowAndMergeOnEverySideAsGemsArrive) {
  const struct { const char* name; BoardPicture board; const char* pair; int column; Rectangles expected; } cases[] = {
      {"to the left",        {".RR...",
                              ".RR..."}, "RR", 0, {{0, 0, 3, 2}}},
      {"downward, as counter gems ripen", {"RR....",
                                           "RR....",
                                           "11...."}, "GB", 5, {{0, 0, 2, 3}}},
      {"across a gap",       {"GG.GG.",
                              "GG.GG."}, "GG", 2, {{0, 0, 5, 2}}},
      {"not into another colour", {"GG.BB.",
                                   "GG.BB."}, "BB", 2, {{0, 0, 2, 2}, {2, 0, 3, 2}}},
  };
  for (const auto& [name, picture, pair, column, expected] : cases) {
    SCOPED_TRACE(name);
    TestBoard board(picture);
    // The first letter is the lower gem. The pair falls straight down its column, so "GG" in
    // column 2 fills a gap two gems high and joins the squares on both sides to a width of 2 + 1 +
    // 2 = 5.
    board.Deal(pair, {column, 12});
    board.FinishTurn();
    EXPECT_EQ(board.PowerGems(), expected);
    // No 660 here: power gems form without an explosion.
    EXPECT_THAT(board.Sent, ElementsAre(670, 620, 630));
  }
}

TEST(Pair, RotatesAtWallsAndStacks) {
  // The facing tells where the second gem lies as seen from the first, and `to` is the first gem's
  // cell. A turn into a wall, a stack or the floor pushes the first gem away: from column 5 it
  // goes to 4 to make room on its right. In a shaft neither side is free, so one turn puts the
  // second gem below the first at once.
  const struct { const char* name; BoardPicture board; Cell from; const char* turns; Cell to; RelativePosition facing; } cases[] = {
      {"in the open",             {}, {3, 5}, "ccc", {3, 5}, west},
      {"off the right wall",      {}, {5, 5}, "c", {4, 5}, east},
      {"off the left wall",       {}, {0, 5}, "a", {1, 5}, west},
      {"up from the floor",       {}, {3, 0}, "cc", {3, 1}, south},
      {"off a stack",             {"....B."}, {3, 0}, "c", {2, 0}, east},
      {"a shaft swaps the gems",  Stack(2, "..G.B."), {3, 0}, "c", {3, 1}, south},
      {"and swaps them back",     Stack(2, "..G.B."), {3, 0}, "cc", {3, 0}, north},
  };
  for (const auto& [name, picture, from, turns, to, facing] : cases) {
    SCOPED_TRACE(name);
    TestBoard board(picture);
    board.Deal("RG", from);
    // Any letter but c turns anticlockwise.
    for (const char turn : std::string_view(turns)) board.Rules.Rotate(turn == 'c');
    EXPECT_EQ(FirstCell(board.Pair()), to);
    EXPECT_EQ(board.Pair().RelativePosition, facing);
  }
}

TEST(Turn, SettlesAndReportsEachExplosion) {
  // The four counts are plain gems, crash gems, counter gems and gems within power gems. In the
  // second case three reds, the crash gem and two counter gems burn, hence {3, 1, 2, 0}; the third
  // counter gem touches no burning red and merely goes from 5 to 4. A diamond counts as a crash
  // gem.
  const struct {
    const char* name; BoardPicture before; const char* pair; int column; BoardPicture after;
    std::vector<ExplosionGemCounts> reported; std::vector<std::string> banners;
  } cases[] = {
      {"a crash gem needs its own colour", {"33...."}, "rB", 0, {"B.....",
                                                                 "r.....",
                                                                 "22...."}, {}, {}},
      {"it burns its group and the counter gems beside it", {"R5G...",
                                                             "RR55.."}, "rB", 0, {"B.G4.."}, {{3, 1, 2, 0}}, {}},
      {"a counter gem ripens in time to burn", {"1....."}, "rB", 0, {"B....."}, {{1, 1, 0, 0}}, {}},
      {"a diamond takes every gem of the colour below", {"RG.r.4"}, "*B", 0, {"BG...."}, {{1, 2, 1, 0}}, {}},
      {"a diamond on the floor earns a bonus", {".R...."}, "*B", 0, {"BR...."}, {{0, 1, 0, 0}}, {"tech"}},
  };
  for (const auto& [name, before, pair, column, after, reported, banners] : cases) {
    SCOPED_TRACE(name);
    TestBoard board(before);
    board.Deal(pair, {column, 12});
    board.FinishTurn();
    EXPECT_EQ(board.Picture(), after);
    std::vector<ExplosionGemCounts> totals;
    for (const auto& explosion : board.Explosions) totals.push_back(explosion.TotalGemCounts);
    EXPECT_EQ(totals, reported);
    EXPECT_EQ(board.Banners, banners);
    // Parentheses, not braces: this is one 660 per reported explosion, and none when nothing
    // burned.
    std::vector messages(reported.size(), 660);
    messages.insert(messages.end(), {670, 620, 630});
    EXPECT_EQ(board.Sent, messages);
  }
}

TEST(Turn, AChainIsCountedUpAndAPowerGemFallsWhole) {
  TestBoard board({"BB....",
                   "BB....",
                   "BB....",
                   "gY....",
                   "RR....",
                   "GRb..."});
  // The crash gem lands on the b in column 2, beside the red gem at {1, 1}, from which the fire
  // reaches {0, 1} and {1, 0}.
  board.Deal("rY", {2, 12});
  board.FinishTurn();

  // Red goes and green meets its crash gem; then the blue power gem, held up by the yellow gem, stays out of reach.
  EXPECT_EQ(board.Picture(), (BoardPicture{"BB....",
                                           "BB....",
                                           "BBY...",
                                           ".Yb..."}));
  EXPECT_EQ(board.PowerGems(), (Rectangles{{0, 1, 2, 3}}));
  EXPECT_THAT(board.Sent, ElementsAre(660, 660, 670, 620, 630));
  // The banner belongs to the second explosion; the first alone announces nothing.
  EXPECT_THAT(board.Banners, ElementsAre("chain 2"));

  // Lands on top of the blue power gem and burns its six gems. The chain count starts again at 1,
  // as this is a new turn.
  board.Deal("bG", {0, 12});
  board.FinishTurn();
  const auto& last = board.Explosions.back();
  EXPECT_EQ(last.ChainCount, 1);
  EXPECT_EQ(last.TotalGemCounts, (ExplosionGemCounts{0, 1, 0, 6}));
  // The piece data reads colour, width, height, left column and bottom row: blue is 2, and the
  // rectangle is the {0, 1, 2, 3} checked above.
  EXPECT_THAT(last.AbilityPowerGemPieces, ElementsAre(tarvocore::PowerGemExplosionData{2, 2, 3, 0, 1}));
}

TEST(Turn, FireSpreadsDepthFirstAndTakesAPowerGemAtOnce) {
  TestBoard board({"RRR.BB",
                   "RGR.BB",
                   "rRR.bG"});
  board.Deal("YY", {3, 12});
  // Stops as soon as the gems are set to explode, while their timers still show the order of the
  // fire.
  board.RunUntil(PuzzleState::BoardGemsExploding);
  const auto depth = [&](Cell cell) {
    // Each step of the fire adds one GemExplosionDuration to a gem's time, so the quotient is its
    // step; rounding absorbs time that has already passed.
    return std::lround(GemAt(board.State().Board, cell)->TimeTillDelete / board.Tuning.GemExplosionDuration);
  };
  EXPECT_EQ(depth({1, 0}), 1);
  // The gem touches the crash gem at {0, 0}, but the fire runs right first and goes round the
  // ring: {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2} and only then here.
  EXPECT_EQ(depth({0, 1}), 7) << "reached the long way round";
  // The power gem's near and far corners both have depth 1, since the whole of it catches fire in
  // a single step.
  EXPECT_EQ(depth({4, 1}), 1);
  EXPECT_EQ(depth({5, 2}), 1);
}

TEST(Pair, SplitsOverAGap) {
  for (const bool clockwise : {true, false}) {
    TestBoard board(Stack(3, "...B.."));
    // The pair hangs over the stack in column 3, so after the turn one gem has the stack below it
    // and the other a gap, in column 4 or in column 2.
    board.Deal("RG");
    board.Rules.Rotate(clockwise);
    ASSERT_TRUE(board.Rules.AttemptGemDrop(-1, -1));
    // Once dropped, the pair can no longer be steered, though one of its gems still has a way to
    // fall.
    EXPECT_FALSE(board.Rules.AcceptsInputMovement());
    board.RunUntil(PuzzleState::SecondaryAnimation);
    board.FinishTurn();
    EXPECT_EQ(board.Picture(), (BoardPicture{"...R..", "...B..", "...B..", clockwise ? "...BG." : "..GB.."}));
    EXPECT_EQ(board.State().LastDroppedGemID, 2);
    EXPECT_FALSE(board.Rules.AttemptGemDrop(-1, -1)) << "a landed pair must not land again";
  }
}

TEST(Pair, IsNeverTurnedIntoAnOverhangingPowerGem) {
  const BoardPicture overhang = {"BB....",
                                 "BB....",
                                 "G.....",
                                 "Y....."};
  TestBoard board(overhang);
  board.Deal("RG", {1, 1});
  board.Pair().RelativePosition = east;
  // Halfway down from row 1 there is no full cell left beneath the first gem, and lifting it would
  // push it into the power gem at {1, 2}. The turn is therefore refused, and cell and facing both
  // stay.
  board.Pair().PositionWithinCell.y() = 0.5f;
  board.Rules.Rotate(true);
  EXPECT_EQ(FirstCell(board.Pair()), (Cell{1, 1}));
  EXPECT_EQ(board.Pair().RelativePosition, east);
  board.FinishTurn();
  EXPECT_EQ(board.Picture(), (BoardPicture{"BB....", "BB....", "G.....", "YRG..."}));
}
// clang-format on

TEST(Pair, KeepsItsOrderWhenItLeavesALedgeAtTheLastMoment) {
  TestBoard board(Stack(2, "...B.."));
  board.Deal("RG");
  // The pair now rests on the stack in column 3, with its landing time running.
  board.RunUntil(PuzzleState::ActiveGemsLanding);
  ASSERT_TRUE(board.Rules.AttemptHorizontalMove(-1));
  // One frame longer than the whole landing time. The pair has just left the ledge, so it must
  // fall on and come down with R still below G, not be fixed in mid-air.
  board.Rules.AdvanceFrame(2 * tarvocore::Constants::LANDINGTIMESECONDS);
  board.FinishTurn();
  EXPECT_EQ(board.Picture(), (BoardPicture{"..GB..", "..RB.."}));
}

TEST(Pair, CanBeLiftedOnlyThreeTimes) {
  TestBoard board;
  board.Deal("RG");
  for (const bool isLifted : {true, true, true, false}) {
    // Puts the pair back on the floor, where turning the second gem below the first requires a
    // lift. The number of lifts used is not reset by this, so the fourth turn is refused.
    board.Pair().GridIndex = {3, 0};
    board.Pair().RelativePosition = east;
    board.Rules.Rotate(true);
    EXPECT_EQ(board.Pair().RelativePosition, isLifted ? south : east);
  }
}

TEST(Pair, MovesOnlyWhereBothGemsCanGo) {
  TestBoard board(BoardPicture{"BB....", "BB...."} + Stack(3, "G....R"));
  board.Deal("RG", {2, 2});
  // The y part is how far the pair has sunk towards the next row. At 0.5 the upper gem still
  // overlaps row 3, where the power gem hangs; at 0.95 it is as good as in row 2 and fits beneath.
  board.Pair().PositionWithinCell.y() = 0.5f;
  EXPECT_FALSE(board.Rules.AttemptHorizontalMove(-1)) << "the upper gem is still beside the overhang";
  board.Pair().PositionWithinCell.y() = 0.95f;
  EXPECT_TRUE(board.Rules.AttemptHorizontalMove(-1));
  // Five columns are asked for and three are made: the pair goes from column 1 to 4, where the red
  // stack in column 5 stops it. The return value is the number of columns moved.
  EXPECT_EQ(board.Rules.AttemptHorizontalMoveNew(5), 3);
  board.Rules.AttemptHorizontalSlide(0.4f);
  // A slide towards the stack is cut to 0, while one towards the open side is kept.
  EXPECT_EQ(board.Pair().PositionWithinCell.x(), 0);
  board.Rules.AttemptHorizontalSlide(-0.4f);
  EXPECT_EQ(board.Pair().PositionWithinCell.x(), -0.4f);
}

TEST(Pair, TakesANewSpeedWithTheNextPairAndWaitsForTheSecondDeal) {
  TestBoard board;
  // A single deal fills only the next pair, so there is no active one yet. Time passing and a turn
  // must both be harmless, and input is not accepted.
  board.Rules.SpawnNewBlockPair(GemFromLetter('R'), GemFromLetter('G'));
  board.Rules.SpawnActiveGem();
  board.Rules.AdvanceFrame(10);
  board.Rules.Rotate(true);
  EXPECT_FALSE(board.Rules.AcceptsInput());

  const auto rowsInTwoSeconds = [&] {
    const int row = FirstCell(board.Pair()).Row;
    // Slightly more than two seconds, so that a row due at exactly two seconds is surely counted.
    board.Rules.AdvanceFrame(2.01f);
    return row - FirstCell(board.Pair()).Row;
  };
  board.Deal("RG");
  board.RunUntil(PuzzleState::ActiveGemsFalling);
  // The falling pair keeps its old speed and sinks 3 rows in two seconds; the next one falls at
  // the new 4 rows a second and sinks 8.
  board.Rules.UpdateGemDynamics(100, 4);
  EXPECT_EQ(rowsInTwoSeconds(), 3);
  board.Deal("RG");
  board.RunUntil(PuzzleState::ActiveGemsFalling);
  EXPECT_EQ(rowsInTwoSeconds(), 8);
}

TEST(CounterGems, LandInWavesAndSkipFullColumns) {
  TestBoard board(Stack(12, "9.....") + BoardPicture{"99...."});
  // The second number is the wave, the third the column and the last the digit shown. Column 0 is
  // 13 gems high and has room for one more, so it takes the 5 of the first wave and the 4 of the
  // second is skipped.
  board.Drops = {{1, 0, 0, 0, 5}, {2, 0, 1, 0, 5}, {3, 1, 0, 0, 4}, {4, 1, 1, 0, 4}};
  board.Deal("GB", {5, 12});
  board.FinishTurn();
  // The counter gems already lying there go from 9 to 8, while new arrivals keep their number:
  // they land after the count of this turn.
  EXPECT_EQ(board.Picture(),
            BoardPicture{"5....."} + Stack(10, "8.....") + (BoardPicture{"84....", "85...B", "88...G"}));

  // The whole first wave is for the full column; the second must still come.
  board.Drops = {{5, 0, 0, 0, 5}, {6, 1, 2, 0, 3}};
  board.Deal("GB", {4, 12});
  board.FinishTurn();
  // The last row of a picture is the floor, where the 3 of the second wave must lie in column 2.
  EXPECT_EQ(board.Picture().back(), "773.GG");
}

TEST(Stun, TurnsPowerGemsIntoCounterGemsThatThenFall) {
  TestBoard board({"RR....", "RR....", "G.8..."});
  board.Rules.PowerToGarbage(1);
  board.Rules.PowerToGarbage(3);
  board.Deal("YB", {5, 12});
  board.FinishTurn();
  // The former power gem no longer holds together: in column 1 its gems fall to the floor, while
  // in column 0 they stay on the green gem.
  EXPECT_EQ(board.Picture(), (BoardPicture{"4.....", "44...B", "G49..Y"}));
  EXPECT_THAT(board.PowerGems(), IsEmpty());
  EXPECT_THAT(board.Sent, ElementsAre(670, 620, 630));
}

TEST(Overstack, CutsPowerGemsOnceWheneverTheRefereeAnswers) {
  for (const bool answerIsLate : {false, true}) {
    SCOPED_TRACE(answerIsLate ? "late" : "in time");
    // Twelve counter gems fill column 3, and the pair on top of them reaches rows 12 and 13, which
    // overfills the board.
    TestBoard board(Stack(6, "...9..") + Stack(2, "RR.9..") + Stack(2, "RR.9BB") + Stack(2, "GY.9BB"));
    board.Deal("GY");
    board.RunUntil(PuzzleState::BoardFilledState);
    if (!answerIsLate) board.Rules.ClearOverstackedBoard();
    board.FinishTurn();
    // By now the turn has ended without an answer and the board has been cut on its own; a second
    // cut here would change the picture below.
    if (answerIsLate) board.Rules.ClearOverstackedBoard();

    EXPECT_THAT(board.Sent, ElementsAre(670, 650, 620, 630));
    // The three lowest rows are gone, so 14 rows become 11 and the pair ends in rows 9 and 10.
    EXPECT_EQ(board.Picture(), (BoardPicture{"...Y..", "...G.."}) + Stack(6, "...8..") + Stack(2, "RR.8..") +
                                   BoardPicture{"RR.8BB"});
    // The red power gem stood in rows 2 to 5, lost its lowest row and is three high now. The blue
    // one had four rows and keeps one, too few for a power gem, so its gems turn back into plain
    // ones.
    EXPECT_EQ(board.PowerGems(), (Rectangles{{0, 0, 2, 3}}));
    EXPECT_EQ(GemAt(board.State().Board, {4, 0})->Type(), tarvocore::GemType::NormalGem);
  }
}

TEST(ScriptedBoard, SettlesAtOnceAndReportsNothing) {
  TestBoard board;
  board.State().Board = GridFromPicture({"BB.g..", "BB....", "......", "rR.G.Y"});
  // A single call does it all: the blue gem falls, r burns its red neighbour, and g drops onto the
  // green gem and burns it.
  board.Rules.ProcessModifiedBoard();
  EXPECT_EQ(board.Picture(), (BoardPicture{"BB....", "BB...Y"}));
  EXPECT_THAT(board.Sent, IsEmpty());
}

// The rewind and the popped code bring the packet to where a receiver would start reading the
// cells.
GemGrid Reread(Packet& packet) {
  packet.SetPositionToHeader();
  packet.PopMessageCode();
  return BoardState::PacketToBoard(packet);
}

TEST(BoardMessage, CarriesEveryKindOfGem) {
  TestBoard board({"RR*...", "RRb5.Y"});
  const auto packet = BoardState::ConvertBoardToPacket(board.State().Board, MessageCode::BoardStateRequest);
  // The four gems of the power gem take 21 bytes each, as they carry its rectangle too, and the
  // four others 13. The other 76 of the 6 * 14 = 84 cells are empty and take 4.
  EXPECT_EQ(packet->Bytes().size(), 4 + 4 * 21 + 4 * 13 + 76 * 4);

  const GemGrid grid = Reread(*packet);
  EXPECT_EQ(PictureOf(grid), board.Picture());
  // The corners must lead to one shared object, not to equal copies.
  EXPECT_EQ(grid[0][0]->PowerGemRef(), grid[1][1]->PowerGemRef());
  EXPECT_EQ(grid[1][1]->PowerGemRef()->Width, 2);
  EXPECT_EQ(grid[1][1]->PowerGemPiece, tarvocore::PowerGemPosition::topRightCorner);
}

TEST(BoardMessage, EndsAtAValueThatCouldNotBeDrawn) {
  // Each change breaks one limit. A width of 6 starting at column 1 would pass the last column,
  // for instance, and a Y of 5 puts the rectangle above the gem that refers to it.
  const std::function<void(Gem&)> damages[] = {
      [](Gem& gem) { gem.ColorIndex = 5; },
      [](Gem& gem) { gem.ColorIndex = -1; },
      [](Gem& gem) { gem.PowerGemPiece = tarvocore::PowerGemPosition{10}; },
      [](Gem& gem) { gem.PowerGemRef()->Width = 6; },
      [](Gem& gem) { gem.PowerGemRef()->Height = 0; },
      [](Gem& gem) { gem.PowerGemRef()->Y = 5; },
  };
  for (const auto& damage : damages) {
    // A new board for each change, so that the damage does not add up.
    TestBoard board({".RR...", "GRR..Y"});
    damage(*board.State().Board[1][0]);
    const auto packet = BoardState::ConvertBoardToPacket(board.State().Board, MessageCode::BoardStateRequest);
    // Cells are read column by column from the left. The G in column 0 comes before the damaged
    // gem and is kept; everything after it is given up, the undamaged Y included.
    EXPECT_EQ(PictureOf(Reread(*packet)), BoardPicture{"G....."});
  }
}

TEST(GemList, IsRefusedWhenMalformed) {
  // Four numbers make one gem, and the second is its colour: 2 is blue, 4 the diamond. The third
  // makes the first gem a crash gem.
  const auto gems = ParseStringToGemList("17,2,1,0,18,4,0,0");
  EXPECT_EQ(PictureOf({{{gems.at(0), gems.at(1)}}}), (BoardPicture{"*.....", "b....."}));
  for (const char* text : {"17,2,1", "17,5,0,0", "x,1,0,0", "17,1,0,10"}) {
    // std::logic_error is the common base of std::invalid_argument and std::out_of_range, so
    // either kind of refusal will do.
    EXPECT_THROW(ParseStringToGemList(text), std::logic_error) << text;
  }
}

TEST(PlayerSkills, APowerGemChargesASkillOfItsColourInEitherOrientation) {
  tarvocore::AbilityDatabaseElement skill;
  skill.Color = tarvocore::GemColorCode::B;
  // The two sides a power gem needs, in either order: 2 by 3 is enough, 2 by 2 is not.
  skill.ChargeData = {3, 2};
  const auto charges = [&](int width, int height, int color) {
    return PlayerSkills::HasMatchSkill(&skill, PowerGem(0, 0, 0, width, height, color));
  };
  EXPECT_TRUE(charges(2, 3, 2));
  EXPECT_FALSE(charges(2, 2, 2));
  EXPECT_FALSE(charges(3, 3, 0));
  // N accepts a gem of any colour, and the sides are minimums: 4 by 2 covers the required 3 by 2.
  skill.Color = tarvocore::GemColorCode::N;
  EXPECT_TRUE(charges(4, 2, 0));
  // With one side given instead of two the skill cannot be charged, however large the gem.
  skill.ChargeData = {3};
  EXPECT_FALSE(charges(6, 6, 0));
}

}  // namespace
}  // namespace tarvo
