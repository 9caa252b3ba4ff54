/*
 * Feeds a running battle client the messages of an online match, along with key presses, and
 * checks health, boards, clock and recorded results. A hit lowers a fighter's VisualHealth when
 * its message arrives and Health only when the blow lands, so tests compare the two or let time
 * run between them. StartOnline freezes the boards; tests that need a moving board call
 * StartBattle themselves.
 */
#include "core/combat/player.h"
#include "core/rules/game_room.h"
#include "engine/text/label.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/board/player_controller.h"
#include "game/board/link/network_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "support/battle_test.h"
#include "support/board_picture.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;
using tarvocore::GameOutcome;
using tarvocore::SkillID;
using enum tarvocore::MessageCode;

class PuzzleClientTest : public BattleTest {
 protected:
  void StartOnline(GameMode mode = GameMode::PVPOnline) {
    StartBattle(Match(), mode);
    FreezeBoards();
  }

  // The changes are signed, so -50 hurts and 20 heals, for side 0 and then side 1. The other
  // numbers stay the same in every call, and the shown loss follows the changes, not them.
  static void ReceiveSkill(tarvocore::MessageCode code, SkillID skill, int leftChange, int rightChange) {
    Receive(code, skill, leftChange, 900, 1000, rightChange, 900, 1000, 2, 3);
  }
  static void ReceiveGameOver(GameOutcome outcome, bool opponentLeft) {
    Receive(GameOverResponse, outcome, opponentLeft, 30, 28, 61.5, 12, 4);
  }
  static int ShownLoss(int side) { return Fighter(side).MaxHealth() - Fighter(side).VisualHealth(); }
};

// Side 1 is shown losing 30 + 50 + 400 - 20 = 460, but the turn counts as 30 + 50 = 80, without
// the super or the opponent's healing. The best is updated only at the end of a turn, and the
// later turn of 10 leaves it at 80.
TEST_F(PuzzleClientTest, TheBestTurnCountsOwnAttacksAndSkillsButNotTheSuper) {
  StartOnline();
  EXPECT_EQ(Client().GetPuzzleController(1), nullptr);
  Receive(P1NormalAttackResponse, SkillID::NormalAttackLight, -30, 0, 0);
  ReceiveSkill(P1SuccessfulSkillResponse, SkillID::SkillA, 0, -50);
  ReceiveSkill(P1SuccessfulSkillResponse, SkillID::SkillSuper, 0, -400);
  ReceiveSkill(P2SuccessfulSkillResponse, SkillID::SkillA, -70, 20);
  EXPECT_EQ(ShownLoss(0), 70);
  EXPECT_EQ(ShownLoss(1), 460);
  EXPECT_EQ(Fighter(1).Health(), Fighter(1).MaxHealth()) << "nothing has landed yet";
  EXPECT_EQ(Client().GetMaxDamageDone(), 0);

  Receive(P1EndTurnResponse, "5,0,0,0,6,1,0,0");
  Receive(P1NormalAttackResponse, SkillID::NormalAttackLight, -10, 0, 0);
  Receive(P1EndTurnResponse, "7,0,0,0,8,1,0,0");
  EXPECT_EQ(Client().GetMaxDamageDone(), 80);

  // Gives the queued attacks time to play out, after which real and shown health must agree on
  // both sides.
  RunSeconds(15);
  for (const int side : {0, 1})
    EXPECT_EQ(Fighter(side).Health(), Fighter(side).VisualHealth());
}

TEST_F(PuzzleClientTest, WarnsOfCounterGemsByHowHighTheyWouldPile) {
  StartOnline();
  // The counts sit on both sides of each limit: 2 and 3, then 74 and 75.
  const std::pair<int, const char*> cases[] = {
      {2, "Caution"}, {3, "Warning"}, {74, "Warning"}, {75, "Danger!"}};
  for (const auto& [count, level] : cases) {
    Receive(DefenderExplosionCountResponse, count);
    RunFrames();
    EXPECT_EQ(FindNode("CounterGems/Level")->Get<Label>()->Text(), level) << count;
  }
  Receive(AttackerExplosionCountResponse, 9);
  EXPECT_EQ(Board(0).CurrentBoardState.GarbageDropCount, 0);
}

TEST_F(PuzzleClientTest, OwnStunsAndCounterGemsReachTheBoard) {
  StartBattle(Match(), GameMode::PVPOnline);
  Board(0).CurrentBoardState.Board = GridFromPicture({"RR....", "RR...."});
  // Only the first stun may show in the picture: it is for side 0, has the flag set and carries a
  // 3. Either of the others would leave a 2.
  Receive(StunResponse, std::uint8_t{0}, true, 3);
  Receive(StunResponse, std::uint8_t{0}, false, 2);
  Receive(StunResponse, std::uint8_t{1}, true, 2);
  PressKey(Key::Space);
  // The drops are sent once the board is waiting for them, and the picture is read only after they
  // have settled. Player 1's gem lands in column 5, while player 2's drop, aimed at column 4,
  // leaves that column empty on this board.
  WaitUntil([] { return Board(0).CurrentPuzzleState == PuzzleState::CounterGemsDropping; });
  Receive(P2GarbageDropResponse, 1, "40,0,4,1,5");
  Receive(P1GarbageDropResponse, 1, "41,0,5,1,5");
  WaitUntil([] { return Board(0).CurrentPuzzleState == PuzzleState::BoardRoundFinalize; });
  const std::string floor = PictureOf(Board(0).CurrentBoardState.Board).back();
  EXPECT_EQ(floor.substr(0, 2), "33");
  EXPECT_EQ(floor.substr(4), ".5");
}

// The messages carry a gem list that is too short, an attack without its last two values, an
// unknown skill and an outcome of 3. Each must log exactly one error, and the damage in the second
// and third must not be applied even in part.
TEST_F(PuzzleClientTest, ADamagedMessageIsLoggedAndChangesNothing) {
  StartOnline();
  const auto nextGem = Board(0).CurrentBoardState.NextPair;
  Receive(P1EndTurnResponse, "5,9,0,0,6");
  Receive(P1NormalAttackResponse, SkillID::NormalAttackLight, -30);
  ReceiveSkill(P2SuccessfulSkillResponse, SkillID{77}, -70, 0);
  Receive(GameOverResponse, 3, false, 0, 0, 0.0, 0, 0);
  EXPECT_EQ(TakeErrors().size(), 4u);
  EXPECT_EQ(Board(0).CurrentBoardState.NextPair, nextGem);
  EXPECT_EQ(ShownLoss(0) + ShownLoss(1), 0);
  EXPECT_FALSE(Director().IsGameOver());
}

TEST_F(PuzzleClientTest, AnOpponentWhoLeavesIsBeatenEvenIfNoResultEverComes) {
  StartOnline();
  Receive(P1NormalAttackResponse, SkillID::NormalAttackLight, -125, 0, 0);
  RunSeconds(3);
  ReceiveGameOver(GameOutcome::Player1Win, /*opponentLeft=*/true);
  // The 125 damage alone does not explain a defeat; the opponent's departure takes the remaining
  // health at once.
  EXPECT_EQ(Fighter(1).Health(), 0);

  WaitForVictory();
  const auto player = PlayFabUserData::instance();
  // The 12 is the value sent by ReceiveGameOver, so the recorded best comes from the result
  // message and not from the 125 dealt here.
  WaitUntil([&] { return player->MaxDamageDone == 12; }, "the new best damage");
  EXPECT_EQ(player->NumberOfPVPBattlesCompleted(), 1);
}

// No damage was dealt, so no blow can bring on the ending. The knockout screen must still be
// absent after 4.5 seconds, then the winner celebrates. This friends match adds nothing to the
// count of completed battles.
TEST_F(PuzzleClientTest, AnOutcomeThatNoBlowExplainsEndsTheMatchAfterAWait) {
  StartOnline(GameMode::PVPOnlineFriends);
  ReceiveGameOver(GameOutcome::Player2Win, /*opponentLeft=*/false);
  RunSeconds(4.5);
  EXPECT_FALSE(UIManager::instance()->IsShowing(ScreenNames::MatchKO));
  WaitForVictory();
  EXPECT_EQ(Fighter(1).GetCurrentAnimationType(), CharacterAnimType::Victory);
  EXPECT_EQ(PlayFabUserData::instance()->NumberOfPVPBattlesCompleted(), 0);
}

TEST_F(PuzzleClientTest, TheMatchClockStandsWhileThePlayerOrTheTutorialHoldsIt) {
  StartBattle();
  // Calling this runs the match for 0.2 seconds, so each check also moves the game forward.
  const auto clockRuns = [this] {
    const auto room = NetworkManager::instance()->GameRoom;
    const double before = room->GetGameTime();
    RunSeconds(0.2);
    return room->GetGameTime() > before;
  };
  PressKey(Key::P);
  EXPECT_FALSE(clockRuns());
  PressKey(Key::P);
  EXPECT_TRUE(clockRuns());

  PressKey(Key::P);
  Client().PauseGame(false, false);
  EXPECT_TRUE(clockRuns()) << "whoever resumes the match resumes its clock";

  // False stops the clock here, whereas PauseGame(false, ...) resumes the match. Pausing and
  // resuming with the key afterwards must not release this separate hold.
  Client().PauseTimer(false);
  PressKey(Key::P);
  PressKey(Key::P);
  EXPECT_FALSE(clockRuns());
}

TEST_F(PuzzleClientTest, ATutorialMatchStartsWithItsScriptedPairs) {
  const auto parameters = Match();
  // Scripted pairs have two numbers for each gem, a colour and a crash flag: "2,0,3,1" gives a
  // first gem of colour 2 and a second gem that is a crash gem. The queue has to be set before the
  // battle starts.
  parameters->Player1InitialQueue = {"2,0,3,1", "0,0,0,0"};
  StartBattle(parameters, GameMode::TutorialMatch);
  const auto& pair = Board(0).CurrentBoardState.ActiveGemData->ActivePair;
  EXPECT_EQ(pair.First->ColorIndex, 2);
  EXPECT_TRUE(pair.Second->IsCrash);
}

TEST_F(PuzzleClientTest, ThePauseKeyActsOnlyBetweenTheStartAndTheOutcome) {
  OpenBattle(Match());
  WaitUntil([] { return Director().HasBattleClient(); }, "the battle client");
  // Two presses would pause and then resume, so a key that worked too early would set the game
  // running during the intro.
  PressKey(Key::P);
  PressKey(Key::P);
  EXPECT_FALSE(Client().isGameRunning) << "the intro is still on, and there is no pair yet";

  WaitUntil([] { return Client().isGameRunning; }, "the start of the battle");
  PressKey(Key::P);
  EXPECT_FALSE(Client().isGameRunning);
  // The outcome is set while the game is paused, so the last press would resume it if the key
  // still worked.
  Director().BattleOutcome = GameOutcome::Player2Win;
  PressKey(Key::P);
  EXPECT_FALSE(Client().isGameRunning);
}

TEST_F(PuzzleClientTest, AnUnknownRankPlaysAsTheFirstRank) {
  PlayFabUserData::instance()->CurrentRank = "no_such_rank";
  StartBattle();
  for (const auto& player : NetworkManager::instance()->GameRoom->GetPlayers())
    EXPECT_EQ(player->currentRankIndex, 0);
}

}  // namespace
}  // namespace tarvo
