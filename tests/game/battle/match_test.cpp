// Whole matches against the in-process referee.

#include <gmock/gmock.h>

#include <set>

#include "core/combat/player.h"
#include "core/rules/game_room.h"
#include "engine/render/texture.h"
#include "engine/text/label.h"
#include "engine/time/routine_scheduler.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/cinematics/super_bkgd_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/board/link/network_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "support/battle_test.h"

namespace tarvo {
namespace {

using tarvocore::GameOutcome;
using tarvocore::SkillID;
using testing::IsSupersetOf;

// Brings the two sides of a match together: the referee's room holds the booked health, the
// director and the HUD hold what is shown, and ExpectAKnockOut compares them once the match is
// decided.
class MatchTest : public BattleTest {
 protected:
  static bool IsShowing(ScreenNames screen) { return UIManager::instance()->IsShowing(screen); }

  /// The first blow decides it.
  static Parameters ShortMatch() {
    const Parameters match = Match();
    // Both sides get a hundredth of their health, so 1000 points would become 10.
    match->Player1Loadout.MaxHealthMultiplier = match->Player2Loadout.MaxHealthMultiplier = 0.01f;
    match->Player2Loadout.Difficulty = 10;
    return match;
  }

  // Needs a running match, as the room is gone once the battle has been left.
  static auto RefereesPlayers() { return NetworkManager::instance()->GameRoom->GetPlayers(); }

  /// As the world tour's map does it.
  tarvocore::Tour& EnterTourStage() {
    const auto failed = [](auto&&...) { ADD_FAILURE() << "the server refused"; };
    // Tours that are already there are not asked for again, and the wait below then ends at once.
    if (UserData().WorldTourTours().empty()) UserData().LoadWorldTour([](auto&&) {}, failed);
    WaitUntil([] { return !UserData().WorldTourTours().empty(); }, "the tours");
    const auto tour = UserData().WorldTourTours().back();
    UserData().SetActiveTourId(tour->Id);
    UserData().StartTourStage(
        tour, [] {}, failed);
    WaitForBackend();
    // Leads to the user data's own tour, so a test that keeps the reference sees CompletedStages
    // change after the match.
    return *tour;
  }

  /// The stage must have shown all that the referee booked, and must not have needed the time-out to end.
  void ExpectAKnockOut(const auto& players) {
    WaitForVictory();
    const int winner = Director().BattleOutcome == GameOutcome::Player1Win ? 0 : 1;
    EXPECT_EQ(Fighter(winner).GetCurrentAnimationType(), CharacterAnimType::Victory);
    EXPECT_LE(Fighter(1 - winner).Health(), 0);

    // Gives the bars time to settle, as the lower one trails behind the upper.
    RunSeconds(3);
    for (const int side : {0, 1}) {
      SCOPED_TRACE(fmt::format("side {}", side));
      // The last blow can take more than was left. Both sides are cut off at zero, so -30 on one
      // and 0 on the other still agree.
      const int health = std::max(players[side]->Health(), 0);
      EXPECT_EQ(std::max(Fighter(side).Health(), 0), health);
      EXPECT_EQ(std::max(Fighter(side).VisualHealth(), 0), health);
      for (const bool isTopLayer : {true, false}) {
        // Both layers have to end at the referee's share: 30 of 120 gives 0.25.
        EXPECT_NEAR(Director().Hud->GetVisualHealthPercent(side, isTopLayer),
                    static_cast<double>(health) / Fighter(side).MaxHealth(), 0.001)
            << (isTopLayer ? "top" : "bottom");
      }
    }
  }
  void ExpectAKnockOut() { ExpectAKnockOut(RefereesPlayers()); }
};

/// Matches that are played through real input, from the versus screen to the result.
class PlayedMatchTest : public MatchTest, public testing::WithParamInterface<bool> {
 protected:
  PlayedMatchTest() {
    // Only player 1's skills are noted, or the opponent's could pass for moves made through the
    // test's input.
    Director().onSkillUsed.Subscribe([this](bool isPlayer1, SkillID skill) {
      if (isPlayer1) seen.insert(IsSuperSkill(skill) ? "super" : IsSupportSkill(skill) ? "support" : "skill");
    });
    // The director serves as the key under which the destructor unsubscribes. The callback holds a
    // pointer to this test, so it must not outlive it.
    Engine::On(Phase::FrameEnded).Subscribe(&Director(), [this] { Watch(); });
  }
  ~PlayedMatchTest() override { Engine::On(Phase::FrameEnded).Unsubscribe(&Director()); }

  static Controls InUse() { return GetParam() ? Controls::Pointer : Controls::Keys; }

  /// Notes what is on the screen.
  void Watch() {
    for (const auto& [screen, moment] :
         {std::pair(ScreenNames::BattleVs, "versus"), std::pair(ScreenNames::MatchKO, "knock-out")}) {
      if (IsShowing(screen)) seen.insert(moment);
    }
    // The rest needs a ready battle with a HUD and runs on frames 0, 10, 20 and so on, so a moment
    // has to last ten frames to be sure of being noted. The screens above are looked at on every
    // frame.
    if (!Director().IsBattleReady || !Director().Hud || Time::FrameCount() % 10 != 0) return;
    for (const char* banner : {"Chain", "CounterGems", "Overstack"}) {
      if (Director().Hud->GetNode().FindDescendant(banner)->IsActiveInHierarchy()) seen.insert(banner);
    }
    if (Fighter(0).CutSceneAnimations.superIntro->IsActiveSelf()) seen.insert("cut-scene");
    if (Director().SuperBackground->GetNode().IsActiveSelf()) seen.insert("vortex");
    if (Director().Hud->IsPlayerBoardVisible(1)) seen.insert("peek");
    const auto& board = Client().GetPuzzleController(0);
    if (!board->CounterGemsToPlace.empty()) seen.insert("falling counter gems");
  }

  void HoldButton(std::string_view button, Key key, double seconds) {
    if (InUse() == Controls::Keys) return HoldKey(key, seconds);
    // A drag that ends where it began is a press held for the given time.
    const Vec2 position = PositionOf(WaitForNode(button));
    Drag(position, position, seconds);
  }

  void PlayToWin() {
    // WaitForTurn returns false when no further turn comes, and that ends the loop.
    for (int turn = 0; WaitForTurn(); ++turn) {
      SteerPair(InUse());
      if (turn == 20) Screenshot("match_play");
      DropPair(InUse());
      // Used as soon as it is charged, with a hold so short that it amounts to a tap.
      if (Client().GetPlayerController(0)->IsSuperAvailable()) HoldButton("SuperButton", Key::C, 0.05);
    }
  }

  /// On both of its pages.
  void ExpectResult(std::string_view headline, const tarvocore::Tour& tour, int completedStages) {
    WaitForNode(headline);
    Tap("ContinueButton");
    // Both pages have a ContinueButton, so this node is what shows that the second page has come.
    WaitForNode("WinTheDuel");
    WaitForNode("ContinueButton");
    EXPECT_FALSE(FindNode("NotSaved"));
    EXPECT_EQ(tour.CompletedStages, completedStages);
    // The label has to agree with the user data: one stage of five reads 1/5.
    EXPECT_EQ(WaitForNode("TourStages").Get<Label>()->Text(),
              fmt::format("{}/{}", completedStages, tour.Stages.size()));
  }

  // Filled by the skill callback and by Watch. It keeps growing over the rematches of one test,
  // and repeats do not matter in a set.
  std::set<std::string> seen;
};

TEST_P(PlayedMatchTest, IsWonWithEveryKindOfMove) {
  const auto& tour = EnterTourStage();
  StartBattle();
  // Taken before play begins and kept, so the booked health can still be compared after the match.
  const auto players = RefereesPlayers();
  HoldButton("PeekButton", Key::V, 0.7);
  RunSeconds(0.5);
  PlayToWin();
  // Stops the test here, as everything below assumes a win.
  ASSERT_EQ(Director().BattleOutcome, GameOutcome::Player1Win);
  WaitUntil([] { return IsShowing(ScreenNames::MatchKO); }, "the knock-out screen");
  RunSeconds(0.8);
  Screenshot("match_knock_out");
  ExpectAKnockOut(players);
  Screenshot("match_victory");

  EXPECT_GT(Client().GetMaxDamageDone(), 0);
  EXPECT_EQ(UserData().NumberOfBattlesCompleted(), 1);
  ExpectResult("Win", tour, 1);

  // Not every deal allows every move.
  const auto everyMoment = IsSupersetOf(
      {"versus", "peek", "Chain", "skill", "support", "super", "cut-scene", "vortex", "knock-out"});
  UserData().SetActiveTourId("");
  // Plays on only while a moment is still missing, ten times at most. Value asks the matcher
  // without recording a failure, so the check after the loop is the one that reports.
  for (int rematch = 0; rematch < 10 && !testing::Value(seen, everyMoment); ++rematch) {
    LeaveBattle();
    StartBattle();
    PlayToWin();
  }
  EXPECT_THAT(seen, everyMoment);
}

TEST_P(PlayedMatchTest, IsLostByDroppingEveryPairWhereItIs) {
  const auto& tour = EnterTourStage();
  const auto parameters = Match();
  parameters->Player2Loadout.Difficulty = 10;
  StartBattle(parameters);
  const auto players = RefereesPlayers();
  WaitForTurn();
  const auto nextGem = Board(0).CurrentBoardState.NextPair.First;
  DropPair(InUse());
  WaitUntil([&] { return Board(0).CurrentBoardState.NextPair.First != nextGem; },
            "the dropped pair's landing", 2);

  // The computer needs some time to send counter gems.
  WaitUntil([this] { return seen.contains("falling counter gems"); }, "counter gems", MATCH_TIMEOUT);
  // Without steering, the pairs pile up where they appear, which leads to the overstack expected
  // below.
  while (WaitForTurn())
    DropPair(InUse());
  ASSERT_EQ(Director().BattleOutcome, GameOutcome::Player2Win);
  ExpectAKnockOut(players);

  EXPECT_THAT(seen, IsSupersetOf({"versus", "CounterGems", "Overstack", "knock-out"}));
  ExpectResult("Lose", tour, 0);
}

INSTANTIATE_TEST_SUITE_P(Input, PlayedMatchTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "Pointer" : "Keys"; });

class CastMatchTest : public MatchTest, public testing::WithParamInterface<int> {};

TEST_P(CastMatchTest, EachCharacterFinishesAMatchOnEitherSide) {
  const auto cast = [](int offset) {
    constexpr const char* CAST[] = {"vekt_01",  "brume_01", "halrin_01", "oska_01",
                                    "mobey_01", "pelva_01", "doral_01",  "trisk_01"};
    // Wraps round the list: 6 with offset 5 gives 11 % 8 = 3, which is oska_01. The offsets 0 to 5
    // put six different characters into each match.
    return CAST[(GetParam() + offset) % std::size(CAST)];
  };
  auto opponent = Loadout(cast(3), {cast(4), cast(5)});
  opponent.Difficulty = 10;
  StartBattle(
      Match(Loadout(cast(0), {cast(1), cast(2)}), opponent, fmt::format("arena_0{}", GetParam() % 4 + 1)));
  PlayByComputer();
  RunSeconds(25);
  Screenshot(fmt::format("match_{}", cast(0)));
  ExpectAKnockOut();
}

// The end is not included, so the values are 0 to 7, one for each entry of CAST. Keep the two in
// step, or some characters will not take every place.
INSTANTIATE_TEST_SUITE_P(Cast, CastMatchTest, testing::Range(0, 8));

TEST_F(MatchTest, CanBeLeftAtAnyStageAndStartedAgain) {
  // The client is looked at only once the director has one.
  const auto isRunning = [] { return Director().HasBattleClient() && Client().isGameRunning; };
  // Listed in the order in which a match reaches them. The first is met at once, so that battle is
  // left right after it was opened.
  const std::function<bool()> stages[] = {
      [] { return true; },
      [] { return Director().GetArenaObject() != nullptr; },
      [] { return Director().GetBattleController(0) != nullptr; },
      [] { return IsShowing(ScreenNames::BattleVs); },
      [] { return IsShowing(ScreenNames::MatchStart); },
      isRunning,
      [isRunning] {
        // This condition also acts: it asks for a super on each poll while the game runs, and is
        // met when the super's background shows.
        if (isRunning()) Director().EnqueueSkillAttack(0, SkillID::SkillSuper, 0, 0, CharacterAnimType::None);
        return Director().SuperBackground && Director().SuperBackground->GetNode().IsActiveSelf();
      },
      [] { return IsShowing(ScreenNames::MatchKO); },
      [] { return IsShowing(ScreenNames::MatchResult); },
  };
  for (const auto& hasArrived : stages) {
    OpenBattle(ShortMatch());
    WaitUntil(hasArrived, "the stage to leave at", MATCH_TIMEOUT);
    LeaveBattle();
    RunSeconds(1);
    EXPECT_FALSE(FindNode("Player") || FindNode("PuzzleClient") || NetworkManager::instance()->GameRoom);
    // A match left during the knock-out's slow motion must not leave the clock slowed.
    EXPECT_EQ(Time::Scale(), 1);
  }
  // After all those early exits a match still has to run to its end.
  StartBattle(ShortMatch());
  PlayByComputer();
  ExpectAKnockOut();
}

TEST_F(MatchTest, TwentyInARowLeaveNothingBehind) {
  const auto census = [] {
    // The pools keep as many effects as were ever needed at once, so what waits there is left out.
    std::size_t nodes = 0;
    // Adds one for each node, active or not, whose root is not the pool's.
    Scene::Visit([&nodes](Node& node) { nodes += node.Root().Name() != "PoolStorage"; },
                 Search::IncludeInactive);
    return std::map<std::string, std::size_t>{{"nodes", nodes},
                                              {"textures", Texture::All().size()},
                                              {"routines", Engine::Service<RoutineScheduler>().Count()}};
  };
  decltype(census()) afterSecond;
  for (int match = 1; match <= 20; ++match) {
    StartBattle(ShortMatch());
    PlayByComputer();
    WaitForVictory();
    WaitForNode("ContinueButton");
    LeaveBattle();
    WaitForBackend();
    RunSeconds(3);
    // What the first matches load for good is already counted here. A single node left behind by
    // each later match would make the last census 18 higher.
    if (match == 2) afterSecond = census();
  }
  EXPECT_EQ(census(), afterSecond);
}

TEST_F(MatchTest, ThePauseKeyActsOnlyDuringPlay) {
  OpenBattle(Match());
  WaitUntil([] { return IsShowing(ScreenNames::MatchStart); }, "the start screen");
  // The game is not running yet, so a key that simply toggled would start it here.
  PressKey(Key::P);
  EXPECT_FALSE(Client().isGameRunning);

  const auto pauseShows = [] {
    // The sign can be found and still be inactive, so both have to be asked.
    const Node* sign = FindNode("Paused");
    return sign && sign->IsActiveInHierarchy();
  };
  EXPECT_FALSE(pauseShows()) << "the intro holds the match, not the player";

  WaitUntil([] { return Client().isGameRunning; });
  PressKey(Key::P);
  EXPECT_FALSE(Client().isGameRunning);
  EXPECT_TRUE(pauseShows());
  RunSeconds(0.5);
  Screenshot("battle_paused");
  PressKey(Key::P);
  EXPECT_TRUE(Client().isGameRunning);
  EXPECT_FALSE(pauseShows());

  Director().EnqueueSkillAttack(0, SkillID::SkillSuper, 0, 0, CharacterAnimType::None);
  WaitUntil([] { return Director().IsAnimationPlaying(); }, "the super");
  // The super has already stopped the game. The key adds the player's own pause to it, and the
  // sign shows.
  PressKey(Key::P);
  EXPECT_FALSE(Client().isGameRunning) << "a super's pause is not the player's to lift";
  EXPECT_TRUE(pauseShows());
  WaitUntil([] { return !Director().IsAnimationPlaying(); }, "the end of the super");
  // The two reasons to stop are kept apart: the super's ends with its animation, the player's
  // lasts until the key is pressed again.
  EXPECT_FALSE(Client().isGameRunning) << "the pause asked for during the super follows it";
  EXPECT_TRUE(pauseShows());
  PressKey(Key::P);
  EXPECT_TRUE(Client().isGameRunning);
  EXPECT_FALSE(pauseShows());
}

TEST_F(MatchTest, ANewSetUpForgetsWhereTheLastMatchWasLeft) {
  // One match is left during set-up and the other after its outcome is known, so each leaves a
  // different state behind.
  const std::pair<const char*, std::function<bool()>> stages[] = {
      {"with its characters loaded", [] { return Director().IsCharactersLoaded; }},
      {"at its result", [] { return IsShowing(ScreenNames::MatchResult); }},
  };
  for (const auto& [stage, hasArrived] : stages) {
    SCOPED_TRACE(stage);
    OpenBattle(ShortMatch());
    WaitUntil(hasArrived, stage, MATCH_TIMEOUT);
    LeaveBattle();
    OpenBattle(Match());
    WaitUntil([] { return Director().HasBattleClient(); }, "the message client");
    // State carried over would show here: characters taken as loaded before they are there, or the
    // last match's outcome ending the new one.
    EXPECT_TRUE(Director().GetBattleController(0) && Director().GetBattleController(1));
    EXPECT_FALSE(Director().IsGameOver());
    LeaveBattle();
  }
}

TEST_F(MatchTest, ASupportThatCannotBeLoadedIsLeftOut) {
  const auto parameters = Match();
  // Entry 0 is the main character, so entry 1 is the first support and belongs to support slot 0.
  // That slot stays empty, and the second support keeps its own.
  parameters->Player2Characters[1]->CharacterId = "nobody_01";
  StartBattle(parameters);
  EXPECT_FALSE(Director().Player2SupportControllers[0]);
  EXPECT_TRUE(Director().Player2SupportControllers[1]);
  EXPECT_FALSE(Director().HasSetupFailed);
}

TEST_F(MatchTest, ALoadThatEndsAfterItsBattleIsGoneIsDropped) {
  bool isDelivered = false;
  Director().LoadCharacter(*Match()->Player1Characters[0], true, 0, [&](Node*) { isDelivered = true; });
  // Comes straight after the request. The second that follows gives the load time to end, and its
  // callback must still not be called.
  Director().Cleanup();
  RunSeconds(1);
  EXPECT_FALSE(isDelivered);
  EXPECT_FALSE(FindNode("Player"));
}

TEST_F(MatchTest, AMainCharacterThatCannotBeLoadedCallsTheMatchOff) {
  const auto parameters = Match();
  // Entry 0 is the main character, without whom the whole set-up fails.
  parameters->Player2Characters[0]->CharacterId = "nobody_01";
  OpenBattle(parameters);
  WaitUntil([] { return Director().HasSetupFailed; });
  LeaveBattle();
  WaitUntil([] { return IsShowing(ScreenNames::PopupGenericMessage); }, "the message");
  EXPECT_FALSE(TakeErrors().empty());

  // The failed set-up must not stand in the way of the next battle.
  StartBattle();
}

}  // namespace
}  // namespace tarvo
