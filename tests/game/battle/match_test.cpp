// Whole matches against the in-process referee.

#include "core/combat/player.h"
#include "core/rules/game_room.h"
#include "engine/render/texture.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/cinematics/super_bkgd_manager.h"
#include "game/board/link/network_manager.h"
#include "game/hud/battle_hud.h"
#include "game/shell/screens/ui_manager.h"
#include "support/battle_test.h"

namespace tarvo {
namespace {

using tarvocore::GameOutcome;

class MatchTest : public BattleTest {
 protected:
  static bool IsShowing(ScreenNames screen) { return UIManager::instance()->IsShowing(screen); }

  /// How full the effect pool is depends on the last match's play, so that is left out.
  static int CountNodes() {
    int count = 0;
    Scene::Visit([&count](Node& node) { count += node.Root().Name() != "PoolStorage"; },
                 Search::IncludeInactive);
    return count;
  }

  /// The stage must have shown all that the referee booked, and must not have needed the time-out to end.
  void ExpectAKnockOut() {
    const auto players = NetworkManager::instance()->GameRoom->GetPlayers();
    WaitUntil([] { return Director().IsGameOver(); }, "the outcome", MATCH_TIMEOUT);
    for (const int side : {0, 1}) {
      EXPECT_EQ(std::max(Fighter(side).Health(), 0), std::max(players[side]->Health(), 0)) << "side " << side;
    }
    const int winner = Director().BattleOutcome == GameOutcome::Player1Win ? 0 : 1;
    WaitForVictory();
    EXPECT_EQ(Fighter(winner).GetCurrentAnimationType(), CharacterAnimType::Victory);
    EXPECT_LE(Fighter(1 - winner).Health(), 0);
  }
};

TEST_F(MatchTest, IsWonAtTheKeyboard) {
  OpenBattle(Match());
  WaitUntil([] { return IsShowing(ScreenNames::MatchStart); }, "the start screen");
  RunSeconds(0.5);
  Screenshot("match_intro");
  WaitUntil([] { return Client().isGameRunning; });

  for (int turn = 0; PlayTurnWithKeys(); ++turn) {
    if (turn == 20) Screenshot("match_play");
  }
  EXPECT_EQ(Director().BattleOutcome, GameOutcome::Player1Win);
  EXPECT_LE(Fighter(1).Health(), 0);
  EXPECT_GT(Client().GetMaxDamageDone(), 0);
  WaitUntil([] { return IsShowing(ScreenNames::MatchKO); }, "the knock-out screen");
  RunSeconds(0.8);
  Screenshot("match_knock_out");
  WaitForVictory();
  RunSeconds(0.8);
  Screenshot("match_victory");
  EXPECT_FALSE(Client().isGameRunning);
  EXPECT_EQ(PlayFabUserData::instance()->NumberOfBattlesCompleted(), 1);
}

TEST_F(MatchTest, IsLostByDoingNothing) {
  StartBattle();
  ExpectAKnockOut();
  EXPECT_EQ(Director().BattleOutcome, GameOutcome::Player2Win);
}

class CastMatchTest : public MatchTest, public testing::WithParamInterface<int> {};

TEST_P(CastMatchTest, EachCharacterFinishesAMatchOnEitherSide) {
  const auto cast = [](int offset) {
    constexpr const char* CAST[] = {"vekt_01",  "brume_01", "halrin_01", "oska_01",
                                    "mobey_01", "pelva_01", "doral_01",  "trisk_01"};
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

INSTANTIATE_TEST_SUITE_P(Cast, CastMatchTest, testing::Range(0, 8));

TEST_F(MatchTest, CanBeLeftAtAnyStageAndStartedAgain) {
  const auto isRunning = [] { return Director().HasBattleClient() && Client().isGameRunning; };
  const std::function<bool()> stages[] = {
      [] { return true; },
      [] { return Director().GetArenaObject() != nullptr; },
      [] { return Director().GetBattleController(0) != nullptr; },
      [] { return IsShowing(ScreenNames::BattleVs); },
      [] { return IsShowing(ScreenNames::MatchStart); },
      isRunning,
      [isRunning] {
        if (isRunning())
          Director().EnqueueSkillAttack(0, tarvocore::SkillID::SkillSuper, 0, 0, CharacterAnimType::None);
        return Director().SuperBackground && Director().SuperBackground->GetNode().IsActiveSelf();
      },
      [] { return IsShowing(ScreenNames::MatchKO); },
  };
  for (const auto& hasArrived : stages) {
    OpenBattle(Match());
    WaitUntil(hasArrived, "the stage to leave at", MATCH_TIMEOUT);
    LeaveBattle();
    RunSeconds(1);
    EXPECT_FALSE(FindNode("Player") || FindNode("PuzzleClient") || NetworkManager::instance()->GameRoom);
    EXPECT_EQ(Time::Scale(), 1);
  }
  StartBattle();
  PlayByComputer();
  ExpectAKnockOut();
}

TEST_F(MatchTest, LeavesNothingBehind) {
  std::vector<std::pair<int, std::size_t>> nodesAndTextures;
  for (int match = 0; match < 5; ++match) {
    StartBattle();
    PlayByComputer();
    WaitForVictory();
    LeaveBattle();
    RunSeconds(5);
    nodesAndTextures.emplace_back(CountNodes(), Texture::All().size());
  }
  EXPECT_EQ(nodesAndTextures.back(), nodesAndTextures[1]);
}

TEST_F(MatchTest, ThePauseKeyActsOnlyDuringPlay) {
  OpenBattle(Match());
  WaitUntil([] { return IsShowing(ScreenNames::MatchStart); }, "the start screen");
  PressKey(Key::P);
  EXPECT_FALSE(Client().isGameRunning);

  WaitUntil([] { return Client().isGameRunning; });
  PressKey(Key::P);
  EXPECT_FALSE(Client().isGameRunning);
  PressKey(Key::P);
  EXPECT_TRUE(Client().isGameRunning);

  Director().EnqueueSkillAttack(0, tarvocore::SkillID::SkillSuper, 0, 0, CharacterAnimType::None);
  PressKey(Key::P);
  EXPECT_FALSE(Client().isGameRunning) << "a super's pause is not the player's to lift";
}

TEST_F(MatchTest, AMainCharacterThatCannotBeLoadedCallsTheMatchOff) {
  const auto parameters = Match();
  parameters->Player2Characters[0]->CharacterId = "nobody_01";
  OpenBattle(parameters);
  WaitUntil([] { return Director().HasSetupFailed; });
  LeaveBattle();
  WaitUntil([] { return IsShowing(ScreenNames::PopupGenericMessage); }, "the message");
  EXPECT_FALSE(TakeErrors().empty());

  StartBattle();
}

}  // namespace
}  // namespace tarvo
