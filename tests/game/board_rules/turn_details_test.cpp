// The finer points of a turn: the cues of a rotation, the drop gate, the steps of a chain, the counter gems'
// waves, stun's limit and scripted boards.

#include "base/manual_clock.h"
#include "core/rules/game_room.h"
#include "support/test_board.h"

namespace tarvo {
namespace {

using tarvocore::RelativePosition;
using testing::ElementsAre;
using enum RelativePosition;
using enum BoardCue;

// Keeps only the wanted cue, so that a test can count it whatever else sounded in the same turn.
std::vector<BoardCue> CuesOf(const TestBoard& board, BoardCue wanted) {
  std::vector<BoardCue> cues;
  std::ranges::copy_if(board.Cues, std::back_inserter(cues),
                       [wanted](BoardCue cue) { return cue == wanted; });
  return cues;
}

// clang-format off
TEST(Pair, SoundsOnlyTheTurnsThatHappen) {
  // In the shaft, columns 2 and 4 are filled beside the pair, so it can only turn upside down, and
  // that counts as one turn with one cue. In the last case a turn from east to south would put the
  // second gem below the floor, and the G in row 1 keeps the pair from moving up instead.
  const struct { const char* name; BoardPicture board; Cell at; RelativePosition facing; bool clockwise; std::vector<BoardCue> cues; } cases[] = {
      {"clockwise",         {}, {3, 5}, north, true,  {RotateGemClockwise}},
      {"counter-clockwise", {}, {3, 5}, north, false, {RotateGemCounterClockwise}},
      {"a flip in a shaft", Stack(2, "..G.B."), {3, 0}, north, true, {RotateGemClockwise}},
      {"nowhere to go",     {"G.....",
                             "......"}, {0, 0}, east, true, {}},
  };
  for (const auto& [name, picture, at, facing, clockwise, cues] : cases) {
    SCOPED_TRACE(name);
    TestBoard board(picture);
    board.Deal("RG", at);
    board.Pair().RelativePosition = facing;
    // Clears whatever setting up the pair has sounded, so that the comparison sees the cues of
    // Rotate alone.
    board.Cues.clear();
    board.Rules.Rotate(clockwise);
    EXPECT_EQ(board.Cues, cues);
  }
}

TEST(Pair, DropsOnlyWhereBothGemsFitInTheColumn) {
  // Column 3 is filled up to row 12, which leaves only row 13. An upright pair would need a row 14
  // as well. A lying pair has its second gem over the empty column 4.
  const struct { const char* name; RelativePosition facing; bool drops; } cases[] = {
      {"upright on the top row", north, false},
      {"lying on the top row",   east,  true},
  };
  for (const auto& [name, facing, drops] : cases) {
    SCOPED_TRACE(name);
    TestBoard board(Stack(13, "...B.."));
    board.Deal("RG", {3, 13});
    board.Pair().RelativePosition = facing;
    EXPECT_EQ(board.Rules.AttemptGemDrop(-1, -1), drops);
    EXPECT_EQ(CuesOf(board, GemFall).size(), drops ? 1u : 0u);
  }
}

TEST(ScriptedBoard, TakesEachRowsGemFromTheTutorialsReferee) {
  // As the cases show, a row holds column, row, colour index, crash flag, counter flag and
  // counter. So 1, 0, 2, 0, 1, 3 replaces the R at column 1, row 0 with a counter gem of 3.
  const struct { std::vector<int> row; const char* picture; bool isCrash; int counter; } cases[] = {
      {{1, 0, 2, 0, 0, 0}, "GB....", false, 0},
      {{1, 0, 2, 1, 0, 0}, "Gb....", true,  0},
      {{1, 0, 2, 0, 1, 3}, "G3....", false, 3},
  };
  ManualClock clock;
  tarvocore::GameRoom referee(tarvocore::GameMode::TutorialMatch, RealBattleData(), {"arena_01"}, clock);
  for (const auto& [row, picture, isCrash, counter] : cases) {
    SCOPED_TRACE(picture);
    TestBoard board({"GR...."});
    board.Rules.SetupBoardForTutorial({row});
    EXPECT_EQ(board.Picture(), BoardPicture{"GR...."}) << "only while a tutorial runs";

    board.Referee = &referee;
    board.Rules.SetupBoardForTutorial({row});
    EXPECT_EQ(board.Picture(), BoardPicture{picture});
    const Gem& gem = *GemAt(board.State().Board, {1, 0});
    EXPECT_EQ(gem.ColorIndex, 2);
    EXPECT_EQ(gem.IsCrash, isCrash);
    EXPECT_EQ(gem.GarbageCounter, counter);
  }
}
// clang-format on

TEST(CounterGems, FallInWavesOneFrameApartAndEndTheFrameAfterTheLastLands) {
  TestBoard board;
  // Here i / 6 is the wave and i % 6 the column: six gems fill wave 0 across the board, and the
  // last two make wave 1 over columns 0 and 1.
  for (int i = 0; i < 8; ++i)
    board.Drops.push_back({i + 1, i / 6, i % 6, 0, 3});
  board.Deal("GB", {5, 12});
  board.RunUntil(PuzzleState::CounterGemsDropping);
  const auto falling = [&] {
    std::vector<float> heights;
    for (const auto& entry : board.Rules.CounterGemsToPlace) {
      // An entry has no gem until its wave enters, and it leaves the list when it lands, so this
      // counts only the gems in the air.
      if (entry.Gem) heights.push_back(entry.Y);
    }
    return heights;
  };

  board.Rules.AdvanceFrame(TestBoard::FRAME);
  EXPECT_EQ(falling(), std::vector<float>(6, tarvocore::Constants::STARTINGROW)) << "the first wave enters";
  board.Rules.AdvanceFrame(TestBoard::FRAME);
  EXPECT_EQ(falling().size(), 8u) << "the second follows as soon as the first has left the entry row";

  int framesWithALanding = 0;
  for (int frames = 0; !board.Rules.CounterGemsToPlace.empty(); ++frames) {
    ASSERT_LT(frames, 5000);
    const std::size_t before = board.Rules.CounterGemsToPlace.size();
    board.Rules.AdvanceFrame(TestBoard::FRAME);
    // Gems that land in the same frame add one here, however many they are, to match the single
    // sound expected below.
    framesWithALanding += board.Rules.CounterGemsToPlace.size() < before ? 1 : 0;
  }
  EXPECT_EQ(board.Rules.CurrentPuzzleState, PuzzleState::CounterGemsDropping);
  board.Rules.AdvanceFrame(TestBoard::FRAME);
  EXPECT_EQ(board.Rules.CurrentPuzzleState, PuzzleState::BoardGemsAssembling);
  EXPECT_EQ(CuesOf(board, GarbageGemTouchDown).size(), static_cast<std::size_t>(framesWithALanding))
      << "one touch-down sound a frame";

  board.FinishTurn();
  EXPECT_EQ(board.Picture(), (BoardPicture{".....3", "33...B", "33333G"}));
  EXPECT_THAT(board.Sent, ElementsAre(670, 620, 630));
}

// The red crash gem lands at row 1 of column 1, beside the R, and both go as step 1. The green
// crash gem then falls from row 2 onto the G, and both go as step 2. The Y drops onto the B that
// was never touched.
TEST(Turn, NumbersTheStepsOfAChainInItsReports) {
  TestBoard board({"g.....", "R.....", "GB...."});
  board.Deal("rY", {1, 12});
  board.FinishTurn();
  EXPECT_EQ(board.Picture(), (BoardPicture{".Y....", ".B...."}));
  std::vector<int> steps;
  for (const auto& explosion : board.Explosions)
    steps.push_back(explosion.ChainCount);
  EXPECT_THAT(steps, ElementsAre(1, 2));
  EXPECT_THAT(board.Banners, ElementsAre("chain 2"));
  EXPECT_THAT(board.Sent, ElementsAre(660, 660, 670, 620, 630));
}

TEST(Stun, AddsUpToNineTurnsAtMost) {
  TestBoard board({"RR....", "RR...."});
  board.Rules.PowerToGarbage(5);
  // The second call adds to the counters that the first one set: 5 + 5 would be 10, and the limit
  // holds them at 9.
  board.Rules.PowerToGarbage(5);
  board.Deal("YB", {5, 12});
  board.FinishTurn();
  EXPECT_EQ(board.Picture(), (BoardPicture{"99...B", "99...Y"}));
}

}  // namespace
}  // namespace tarvo
