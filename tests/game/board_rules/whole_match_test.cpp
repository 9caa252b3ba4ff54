/*
 * Plays whole matches without a screen and checks after each turn that both boards are sound.
 * PlayAudited sets up a HeadlessMatch and gives each side an Auditor, which hears that side's
 * messages and looks at its board after each step. From these it keeps a running count of gems and
 * compares it with the board whenever a round is finalized. Masher can take over a side to feed in
 * random controls.
 */
#include <gmock/gmock.h>

#include "support/board_picture.h"
#include "support/headless_match.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using tarvocore::MessageCode;
using tarvocore::Packet;

/// Mashes every control that a person has, in every frame.
class Masher : public BaseAIHandler {
 public:
  explicit Masher(HeadlessPlayer& player) : BaseAIHandler(player, player.Board, player.Random) {
    updateInterval = 0;
  }

  void TickAI() override {
    // One roll picks at most one of turn, step, long move and drop, and its parity gives the
    // direction of the first two. Only the value 80 drops, so a pair is usually pushed about for
    // many ticks first.
    const int roll = random.Range(0, 200);
    if (roll < 30) myController.Rotate(roll % 2 == 0);
    if (roll >= 30 && roll < 60) ActionHorizontal(roll % 2 == 0 ? 1 : -1);
    if (roll >= 60 && roll < 80) myController.AttemptHorizontalMoveNew(random.Range(-5, 6));
    if (roll == 80 && myController.AcceptsInputDrop()) ActionDrop();
    if (host.IsSuperAvailable()) ActivateSuper();
  }
};

// Pieces of power gems are counted up cell by cell and then down through the listed power gems: a
// 2x3 adds six and takes six away. Anything but 0 at the end means a piece without a listed owner.
// Such pieces may hang over a gap, since a power gem rests as a whole; CanFall checks that
// instead.
void ExpectAtRest(const BoardState& board) {
  int pieces = 0;
  for (const Cell cell : ALL_CELLS) {
    const Gem* gem = GemAt(board.Board, cell);
    if (!gem) continue;
    ASSERT_FALSE(gem->MarkedForDelete);
    pieces += gem->PowerGemRef() != nullptr;
    ASSERT_TRUE(gem->PowerGemRef() || IsSpaceInvalidOrFull(board.Board, cell.Moved(0, -1))) << "a gem floats";
  }
  for (const auto& power : board.PowerGems) {
    ASSERT_FALSE(power->CanFall(board.Board));
    for (const Cell cell : CellsOf(*power)) {
      const Gem* gem = GemAt(board.Board, cell);
      ASSERT_TRUE(gem && gem->PowerGemRef() == power && gem->ColorIndex == power->Color)
          << "a power gem is broken";
      --pieces;
    }
  }
  ASSERT_EQ(pieces, 0) << "a piece belongs to no listed power gem";
}

/// Follows one side through its messages and accounts for every gem.
class Auditor {
 public:
  explicit Auditor(HeadlessPlayer& player) : player(player) {}

  void Hear(Packet message) {
    const BoardState& board = player.Board.CurrentBoardState;
    message.SetPositionToHeader();
    switch (message.PopMessageCode()) {
      case MessageCode::GemExplosionRequest: {
        tarvocore::ExplosionChainInfo info;
        info.ReadFrom(message);
        const auto& [plain, crash, counter, pieces] = info.TotalGemCounts;
        expectedGems -= plain + crash + counter + pieces;
        break;
      }
      case MessageCode::BoardClearedRequest:
        // Counts the gems still lying in those rows, so the message has to be heard before the
        // rows are emptied.
        expectedGems -= CountGems(player.Data->Gameplay.BoardClearRowCount);
        break;
      case MessageCode::RoundFinalizeRequest: {
        SCOPED_TRACE(testing::PrintToString(PictureOf(board.Board)));
        // Each turn adds the two gems of the pair.
        expectedGems += 2;
        EXPECT_EQ(CountGems(tarvocore::Constants::BY), expectedGems);
        ExpectAtRest(board);
        Pairs.push_back(PictureOf({{{board.NextPair.First, board.NextPair.Second}}}));
        break;
      }
      default:
        break;
    }
  }

  /// Called after each frame.
  void CountArrivals() {
    const auto waiting = static_cast<int>(player.Board.CounterGemsToPlace.size());
    // A batch is added once, when the list goes from empty to filled: 0, 8, 2, 0 adds 8, and the
    // shrinking adds nothing. This needs a call after every step.
    if (std::exchange(wasWaiting, waiting) == 0) expectedGems += waiting;
  }

  std::vector<BoardPicture> Pairs;

 private:
  int CountGems(int rows) const {
    return static_cast<int>(std::ranges::count_if(ALL_CELLS, [&](Cell cell) {
      return cell.Row < rows && GemAt(player.Board.CurrentBoardState.Board, cell);
    }));
  }

  HeadlessPlayer& player;
  int expectedGems = 0;
  int wasWaiting = 0;
};

std::array<HeadlessPlayer::Options, 2> SidesFor(int seed) {
  const auto& cast = RealBattleData()->CharacterDB.GetAllCharacters();
  const auto side = [&](std::size_t index) {
    auto loadout = SoloLoadout(cast[index % cast.size()], 3);
    loadout.SupportCharacterIDs = {cast[(index + 1) % cast.size()].ID, cast[(index + 4) % cast.size()].ID};
    loadout.SupportLevel = {1, 1};
    return HeadlessPlayer::Options{.Loadout = loadout, .Difficulty = 1 + seed % 10};
  };
  // The second index runs ahead by one more after each full round of the cast, so the pairings
  // change. With a cast of ten, seed 3 would pair 3 with 4, and seed 13 would pair 3 with 5.
  return {side(seed), side(seed / cast.size() + seed + 1)};
}

void PlayAudited(int seed, int mashers) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  HeadlessMatch match(RealBattleData(), SidesFor(seed), seed);
  for (int side = 0; side < mashers; ++side) {
    match.Side(side).Driver = std::make_unique<Masher>(match.Side(side));
  }
  std::array auditors = {Auditor(match.Side(0)), Auditor(match.Side(1))};
  match.onMessage = [&](int side, const Packet& message) { auditors[side].Hear(message); };
  while (match.Step() && !testing::Test::HasFailure()) {
    std::ranges::for_each(auditors, &Auditor::CountArrivals);
  }
  ASSERT_TRUE(match.Winner()) << "no game over";

  // One side may have finished more turns when the match ends, so only the turns that both have
  // played are compared.
  const auto common = std::min(auditors[0].Pairs.size(), auditors[1].Pairs.size());
  auditors[0].Pairs.resize(common);
  auditors[1].Pairs.resize(common);
  EXPECT_EQ(auditors[0].Pairs, auditors[1].Pairs);
}

TEST(WholeMatch, ComputersKeepTheirBoardsSoundToTheEnd) {
  for (int seed = 0; seed < 24 && !HasFailure(); ++seed) {
    PlayAudited(seed, /*mashers=*/0);
  }
}

TEST(WholeMatch, RandomInputKeepsTheBoardsSoundToTheEnd) {
  for (int seed = 0; seed < 150 && !HasFailure(); ++seed) {
    PlayAudited(seed, /*mashers=*/1 + seed % 2);
  }
}

TEST(WholeMatch, TheSameSeedGivesTheSameMessages) {
  const auto transcript = [](int seed) {
    std::string bytes;
    // The sides stay those of seed 0, so a difference between transcripts comes from the match
    // seed alone.
    HeadlessMatch match(RealBattleData(), SidesFor(0), seed);
    match.onMessage = [&](int, const Packet& message) {
      bytes.append(message.Bytes().begin(), message.Bytes().end());
    };
    match.PlayToTheEnd();
    return bytes;
  };
  EXPECT_TRUE(transcript(7) == transcript(7));
  EXPECT_FALSE(transcript(7) == transcript(8));
}

}  // namespace
}  // namespace tarvo
