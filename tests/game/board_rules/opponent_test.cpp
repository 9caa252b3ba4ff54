/*
 * Checks how the computer opponent rates, picks and plays its moves, on boards drawn as text with
 * the top row first. The search tests ask MoveSearch directly: RateMove for one place, GetBestMove
 * for the choice among them. The handler tests sit a layer above, and those that steer call TickAI
 * and read the result from the same board that the handler plays on. Fixed seeds make the random
 * picks repeatable.
 */
#include <map>

#include "game/board/opponent/tunable_ai_handler.h"
#include "support/test_board.h"

namespace tarvo {
namespace {

using tarvocore::RelativePosition;
using Profile = tarvocore::AIParametersDatabaseElement;
using enum RelativePosition;

Profile PlainProfile() {
  return {.TurnTimeRange = {2, 4}, .AdjacentLinkPref = 4, .ColorWeights = {1, 1, 1, 1}, .PowerGemPref = true};
}

tarvocore::GemPair PairOf(std::string_view letters) {
  return {GemFromLetter(letters[0]), GemFromLetter(letters[1])};
}

// With R at the foot of column 0, the pair RG puts red next to red: chain 2 plus colour 2 plus one
// neighbour makes 5. An active column doubles that to 10, a neutral one leaves 5 and an avoided
// one gives -10. Turning PowerGemPref off takes only the last 2 * 2 from the 26 of the red square.
TEST(MoveSearch, RatesAMoveByTheTastesOfTheProfile) {
  const struct {
    const char* name;
    BoardPicture board;
    const char* pair;
    std::function<void(Profile&)> taste;
    float rating;
  } cases[] = {
      // The pair always goes upright into column 1. In an active column each rating counts twice.
      {"nothing in touch", {}, "RG", [](Profile&) {}, 0},
      {"chain 2, colour 2, one neighbour", {"R....."}, "RG", [](Profile&) {}, 10},
      {"a neutral column",
       {"R....."},
       "RG",
       [](Profile& p) {
         p.ActiveColumns = {"1", "0"};
       },
       5},
      {"an avoided column",
       {"R....."},
       "RG",
       [](Profile& p) {
         p.ActiveColumns = {"1", "-1"};
       },
       -10},
      {"a column for red takes a green gem",
       {"R....."},
       "RG",
       [](Profile& p) {
         p.ActiveColumns = {"1", "R"};
       },
       9},
      {"a power gem, sought", {"R.....", "R....."}, "RR", [](Profile&) {}, 2 * (1 + 4 + 4 + 2) + 2 * 2},
      {"a power gem, shunned", {"R.....", "R....."}, "RR", [](Profile& p) { p.PowerGemPref = false; }, 22},
      {"a crash with its counter gems", {"5.....", "R.R5.."}, "rG", [](Profile&) {}, 2 * (5 + 5 + 2)},
      {"a crash too short",
       {"5.....", "R.R5.."},
       "rG",
       [](Profile& p) { p.CrashChainLengthThreshold = 6; },
       4},
      {"a column too high", Stack(3, ".R...."), "RG", [](Profile& p) { p.MaxColumnSize = 3; }, -18},
      {"no room", Stack(13, ".9...."), "RG", [](Profile&) {}, -std::numeric_limits<float>::denorm_min()},
  };
  // In the crash cases the red crash gem lands between two reds, each touching a counter gem. That
  // makes five gems, so a threshold of 6 is not met and 24 falls to 4. Without room the rating is
  // the negative float nearest to zero: below an indifferent 0, yet above any other negative
  // rating.
  for (const auto& [name, picture, pair, taste, rating] : cases) {
    SCOPED_TRACE(name);
    TestBoard board(picture);
    Profile profile = PlainProfile();
    taste(profile);
    SeededRandom random(1);
    EXPECT_EQ(MoveSearch(profile, board.Rules, random).RateMove(board.State(), PairOf(pair), {1, north}),
              rating);
    EXPECT_EQ(board.Picture(), picture) << "the look-ahead touched the real board";
  }
}

TEST(MoveSearch, ChoosesAmongTheBestAndMakesNoSound) {
  const auto choices = [](const BoardPicture& picture, const char* pair, const Profile& profile) {
    TestBoard board(picture);
    SeededRandom random(1);
    std::set<std::pair<int, RelativePosition>> moves;
    for (int i = 0; i < 40; ++i) {
      const AIMove move =
          *MoveSearch(profile, board.Rules, random).GetBestMove(board.State(), PairOf(pair), 0);
      moves.emplace(move.col, move.orientation);
    }
    EXPECT_THAT(board.Cues, testing::IsEmpty());
    return moves;
  };
  Profile profile = PlainProfile();
  // Lying on columns 0 and 1 or upright in column 2, the pair extends the red square to a full
  // rectangle of six, so both places tie.
  EXPECT_THAT(choices({"RR....", "RR...."}, "RR", profile),
              testing::ElementsAre(std::pair(0, east), std::pair(2, north)));

  profile.ActiveColumns.assign(6, "-1");
  EXPECT_THAT(choices({"R.....", "R....."}, "RR", profile), testing::ElementsAre(std::pair(1, north)))
      << "of bad moves, the strongest";

  // The second gem lies on the side that the orientation names, so column 5 with west puts R in
  // column 5 and G in column 4, where each is wanted.
  profile.ActiveColumns = {"0", "0", "0", "0", "G", "R"};
  EXPECT_THAT(choices({}, "RG", profile), testing::ElementsAre(std::pair(5, west)))
      << "ties go by column colours";
}

// On an empty board the diamond goes on top of its own partner, whichever gem comes first in the
// pair. With R, B and B on the floor it goes below the partner, onto a blue. In the last case a
// green covers both blues, so the diamond lands on the green.
TEST(Opponent, DropsADiamondOnTheCommonestColourInReach) {
  const struct {
    BoardPicture board;
    const char* pair;
    AIMove expected;
  } cases[] = {
      {{}, "*R", {3, south}},
      {{}, "R*", {3, north}},
      {{"R.B.B."}, "*G", {2, north}},
      {{"R.B.B."}, "G*", {2, south}},
      {{".G....", ".B....", ".B...."}, "*Y", {1, north}},
  };
  for (const auto& [picture, pair, expected] : cases) {
    TestBoard board(picture);
    SeededRandom random(1);
    EXPECT_EQ(
        BaseAIHandler(board, board.Rules, random).GetBestDiamondMove(tarvocore::ActiveGemData(PairOf(pair))),
        expected)
        << pair;
  }
}

TEST(Opponent, DifficultyShortensItsTurns) {
  const Profile profile = PlainProfile();
  // The numbers fit a share of (difficulty - 1) / (5 - 1): 3 gives a half, so 2 becomes 2 - 1.5 /
  // 2 = 1.25 and 4 becomes 4 - 3.5 / 2 = 2.25. Difficulties 0 and 9 stop at the two ends.
  for (const auto& [difficulty, min, max] : {std::tuple(0, 2.0f, 4.0f), {3, 1.25f, 2.25f}, {9, 0.5f, 0.5f}}) {
    TestBoard board;
    board.Tuning.MaxAIDifficulty = 5;
    board.Tuning.MinAITurnTime = 0.5f;
    SeededRandom random(1);
    const TunableAIHandler opponent(board, board.Rules, profile, difficulty, random);
    EXPECT_FLOAT_EQ(opponent.LocalTurnTimeRangeMin, min);
    EXPECT_FLOAT_EQ(opponent.LocalTurnTimeRangeMax, max);
  }
}

TEST(Opponent, SteersWaitsOutItsTurnDropsAndUsesItsSuper) {
  Profile profile = PlainProfile();
  profile.TurnTimeRange = {2, 2};
  profile.ActiveColumns = {"G", "R", "0", "0", "0", "0"};
  TestBoard board;
  board.HasSuper = true;
  SeededRandom random(1);
  TunableAIHandler opponent(board, board.Rules, profile, 1, random);
  board.Deal("RG");

  int ticks = 0;
  // The drop ends the input and so the loop. The cap turns an opponent that never drops into a
  // wrong count instead of an endless test.
  for (; board.Rules.AcceptsInput() && ticks < 100; ++ticks) {
    opponent.TickAI();
  }
  EXPECT_EQ(ticks, 9) << "two seconds, less the drop itself";
  EXPECT_FALSE(board.HasSuper);
  board.FinishTurn();
  EXPECT_EQ(board.Picture(), BoardPicture{"GR...."});
}

// Six columns take an upright pair and five places a lying one, each in two orientations: 2 * 6 +
// 2 * 5 = 22. For two gems alike the mirrored places are the same move, which leaves 11.
TEST(MoveSearch, TriesEveryPlaceOnceAndSharesTiesEvenly) {
  const auto counts = [](const BoardPicture& picture, const char* pair) {
    TestBoard board(picture);
    SeededRandom random(1);
    const Profile profile = PlainProfile();
    MoveSearch search(profile, board.Rules, random);
    std::map<std::pair<int, RelativePosition>, int> moves;
    for (int i = 0; i < 1000; ++i) {
      const auto move = search.GetBestMove(board.State(), PairOf(pair), 0);
      if (move) ++moves[{move->col, move->orientation}];
    }
    return moves;
  };
  EXPECT_EQ(counts({}, "RR").size(), 11) << "two alike gems go north or east";
  EXPECT_EQ(counts({}, "RG").size(), 22);

  const auto tied = counts({"RR....", "RR...."}, "RR");
  ASSERT_EQ(tied.size(), 2);
  for (const auto& [move, times] : tied) {
    EXPECT_GT(times, 400) << move.first;
  }

  // Only column 2 has room for a pair, upright.
  const auto rest = Stack(2, "YY.YYY") + Stack(12, "BBYBBB");
  EXPECT_THAT(counts(rest, "RG"),
              testing::ElementsAre(testing::Key(std::pair(2, north)), testing::Key(std::pair(2, south))));
  EXPECT_EQ(counts(Stack(14, "BBYBBB"), "RG").size(), 22) << "with no room at all, any place will do";
}

TEST(Opponent, TurnsTheShortWayWhileItSteers) {
  const struct {
    const char* name;
    BoardPicture board;
    std::array<std::pair<int, RelativePosition>, 3> afterTicks;
  } cases[] = {
      {"a quarter turn back", {"GR....", "BB...."}, {{{2, west}, {1, west}, {1, west}}}},
      {"a half turn", {"B.....", "R.....", "G....."}, {{{2, east}, {1, south}, {1, south}}}},
  };
  for (const auto& [name, picture, afterTicks] : cases) {
    SCOPED_TRACE(name);
    TestBoard board(picture);
    SeededRandom random(1);
    Profile profile = PlainProfile();
    profile.TurnTimeRange = {4, 4};
    TunableAIHandler opponent(board, board.Rules, profile, 1, random);
    board.Deal("RG");
    // West is one quarter turn from north, so a first step to east would be the long way. South
    // takes two turns, by way of east. The third entry shows that the pair stays once it has
    // arrived.
    for (const auto& [column, orientation] : afterTicks) {
      opponent.TickAI();
      EXPECT_EQ(board.Pair().GetFirstPieceColumn(), column);
      EXPECT_EQ(board.Pair().RelativePosition, orientation);
    }
  }
}

}  // namespace
}  // namespace tarvo
