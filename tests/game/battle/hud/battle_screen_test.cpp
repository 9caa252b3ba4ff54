/*
 * Plays the battle screen through its life: the introduction of the characters, the count-in,
 * play, the knock-out and the way back to the lobby. Tests that watch the set-up begin with
 * OpenBattle, the others with StartBattle or StartStillBattle. They then send keys and touches, or
 * call the HUD and the director directly, and read nodes, screens and cameras. Fixed running times
 * between the waits bring an animation to the moment that is checked or photographed, so a change
 * of its timing can affect them.
 */
#include "core/data/constants.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/os/device.h"
#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/battle/camera/camera_manager.h"
#include "game/shell/network/connectivity_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "hud_test.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;

// The least a screen can be: its Init finishes at once, so showing it waits for nothing.
class Lobby : public TarvoScreen {
  Routine Init(ScreenOptions) override { co_return; }
};
// The name has to match the component key in the JSON of OpenLobby, through which the screen is
// attached to its node.
const RegisterComponent<Lobby> LOBBY("HudTestLobby");

class BattleScreenTest : public HudTest {
 protected:
  /// A screen for the battle to go back to.
  void OpenLobby() {
    Node& lobby = Spawn(R"({"name": "LobbyScreen", "active": false, "style": "screen",
                            "HudTestLobby": {"ScreenName": "Home"}})");
    // Opening a battle changes the scene, and the lobby has to outlast that to be there for the
    // return.
    lobby.KeepAcrossScenes();
    UIManager::instance()->ShowScreen(*lobby.Get<TarvoScreen>());
    WaitForLobby();
  }
  // Also waits for the loading screen to close, since the lobby may exist while it is still
  // covered.
  void WaitForLobby() {
    WaitUntil([] { return FindNode("LobbyScreen") && !IsOpen(ScreenNames::Loading); }, "the lobby");
  }
  // Each call builds a new match, but the rank comes from the shared game data. That is why a test
  // can call this again just to learn the rank's name. The points lie 40 above the rank's minimum,
  // and the opponent has the same rank that was chosen for the match.
  static Parameters OnlineMatch() {
    const Parameters match = Match();
    const auto* rank = GameData::Ranks().GetById("rank_silver");
    match->Player2UserInfo = {.DisplayId = "Marisol", .RankPoints = rank->Min + 40, .Rank = rank};
    match->ChosenRank = rank;
    return match;
  }
  std::string TextOn(std::string_view name) { return WaitForNode(name).Get<Label>()->Text(); }
};

TEST_F(BattleScreenTest, IntroducesBothCharactersAndCountsInBeforeAnythingFalls) {
  OpenBattle(Match());
  WaitForNode("battle_vs");
  RunSeconds(1.2);
  // The characters are introduced one at a time: the right one is still switched off here, and the
  // left one is switched off while the right one has its turn.
  EXPECT_FALSE(Fighter(1).GetNode().IsActiveSelf());
  EXPECT_EQ(TextOn("Away/Name"), "Doral");
  EXPECT_FALSE(FindNode("Away/Rank"));
  Screenshot("versus_first");
  WaitForNode("Logo");
  RunSeconds(0.35);
  Screenshot("versus_logo");
  WaitUntilGone("Logo");
  RunSeconds(0.9);
  EXPECT_FALSE(Fighter(0).GetNode().IsActiveSelf());
  EXPECT_FALSE(Director().IsBattleReady);
  Screenshot("versus_second");

  WaitForNode("match_start");
  RunSeconds(0.5);
  Screenshot("match_ready");
  RunSeconds(0.8);
  Screenshot("match_fight");
  // The count-in is still on screen, and the game must not run until it has gone. The two frames
  // after that let the start take effect.
  EXPECT_FALSE(Client().isGameRunning);
  WaitUntilGone("match_start");
  RunFrames(2);
  EXPECT_TRUE(Client().isGameRunning);
  EXPECT_TRUE(Fighter(0).GetNode().IsActiveSelf() && Fighter(1).GetNode().IsActiveSelf());
  EXPECT_EQ(TextOf("Left/Name"), "Vekt");
  EXPECT_TRUE(IsShown("TourPlaque"));
  EXPECT_FALSE(IsShown("OpponentRank") || IsShown("Waiting"));
}

TEST_F(BattleScreenTest, EachIntroUpdatePassesOnePointAndAHeldIntroStillHandsOver) {
  OpenBattle(Match());
  WaitUntil(
      [] {
        const auto* character = Director().GetBattleController(0);
        return character && character->CurrentAnimationState == CharacterAnimType::Intro_1;
      },
      "the left intro");
  BattleCharacterController& left = Fighter(0);
  // Held at its start, so that it comes neither to a point nor to its end but through the test.
  left.StateMachine->SetSpeed(0);
  // Reports a time near the end of the clip, beyond every point of the intro, and lets one frame
  // pass. An update that passed all the points it had reached would show the logo on the first
  // call.
  const auto updateNearTheEnd = [&] {
    left.OnAnimationStateUpdate(CharacterAnimType::Intro_1, 0.99f);
    RunFrames();
  };
  // Three updates pass without the logo, the fourth brings it, and the fifth hands over to the
  // other character.
  for (int point = 0; point < 3; ++point)
    updateNearTheEnd();
  EXPECT_FALSE(FindNode("Logo"));
  updateNearTheEnd();
  EXPECT_TRUE(FindNode("Logo"));
  EXPECT_FALSE(Fighter(1).GetNode().IsActiveSelf());

  updateNearTheEnd();
  RunFrames();
  EXPECT_TRUE(Fighter(1).GetNode().IsActiveSelf());
  // After the hand-over the left character has all its renderers off, and by the count-in they
  // have to be on again. Checking the node alone would miss a character that is active but
  // invisible.
  EXPECT_TRUE(std::ranges::none_of(left.GetNode().GetAllInChildren<Renderer>(), &Renderer::IsEnabled));
  WaitForNode("match_start");
  EXPECT_TRUE(left.GetNode().IsActiveSelf());
  EXPECT_TRUE(std::ranges::all_of(left.GetNode().GetAllInChildren<Renderer>(), &Renderer::IsEnabled));
  // The held animation never came to its own end, so its camera has to be switched off by the
  // hand-over or what follows it.
  EXPECT_FALSE(left.CinematicCamera->IsEnabled());
}

TEST_F(BattleScreenTest, AnOnlineIntroShowsTheOpponentAndWaitsForTheReferee) {
  OpenBattle(OnlineMatch(), GameMode::PVPOnline);
  WaitForNode("Logo");
  RunSeconds(2);
  EXPECT_EQ(TextOn("Away/Name"), "Marisol");
  EXPECT_EQ(TextOn("RankName"), UIManager::TranslateTerm(OnlineMatch()->ChosenRank->Name));
  EXPECT_TRUE(FindNode("Away/Bias"));
  EXPECT_FALSE(FindNode("Home/Bias"));
  Screenshot("versus_online");

  WaitUntilGone("battle_vs");
  // Long enough for the count-in to open if it did not depend on the referee. Since nothing
  // arrives from it, the waiting notice stays.
  RunSeconds(3);
  EXPECT_TRUE(IsShown("Waiting"));
  EXPECT_FALSE(IsOpen(ScreenNames::MatchStart));
  EXPECT_EQ(TextOf("OpponentRank/Player"), "Marisol");
  Screenshot("battle_waiting");
}

TEST_F(BattleScreenTest, TheTutorialCanLeaveTheVersusScreenOut) {
  Node& tutorial = Node::Create("Tutorial");
  // The manager is made before the battle opens and has to survive the change of scene, so that
  // its flag is there when the intro would begin.
  tutorial.KeepAcrossScenes();
  tutorial.Add<TutorialManager>().ShouldPlayIntroAnimation = false;
  OpenBattle(Match());
  WaitUntil(
      [] {
        // These checks sit inside the condition, so they run at every poll. A versus screen seen
        // at any of them, or an interface camera found switched off, fails the test even if the
        // count-in follows.
        EXPECT_TRUE(UIManager::UICamera()->IsEnabled());
        EXPECT_FALSE(IsOpen(ScreenNames::BattleVs));
        return IsOpen(ScreenNames::MatchStart);
      },
      "the count-in");
}

TEST_F(BattleScreenTest, ThePairFollowsAFingerAcrossTheBoard) {
  StartBattle();
  WaitUntil([] { return Board(0).AcceptsInput(); }, "a falling pair");
  const auto column = [] { return Board(0).CurrentBoardState.ActiveGemData->GetFirstPieceColumn(); };
  const int start = column();
  const Rect grid = RectOf(Part("Board1/Well/Grid")).ScreenRect();
  // One column is the grid's width divided by BX, so the finger travels two columns to the left:
  // on a grid 600 wide with a BX of 6 that would be 200.
  Drag(grid.Center(), grid.Center() - Vec2(2 * grid.width / tarvocore::Constants::BX, 0));
  EXPECT_EQ(column(), start - 2);
}

TEST_F(BattleScreenTest, OnlyASimulationCanBeDecidedByKey) {
  StartStillBattle();
  // The same key is pressed in both modes, so only the mode can account for the difference.
  PressKey(Key::Q);
  EXPECT_FALSE(Director().IsGameOver());
  Director().BattleMode = BattleMode::Simulation;
  PressKey(Key::Q);
  EXPECT_EQ(Director().BattleOutcome, tarvocore::GameOutcome::Player2Win);
}

TEST_F(BattleScreenTest, ShowsTheKnockOutAtTheEndOfAMatch) {
  StartBattle(
      Match(Loadout("halrin_01", {"pelva_01", "brume_01"}), Loadout("oska_01", {"mobey_01"}), "arena_02"));
  EXPECT_TRUE(IsShown("Right/SupportA"));
  EXPECT_FALSE(IsShown("Right/SupportB"));
  PlayByComputer();
  RunSeconds(35);
  Screenshot("battle_under_way");
  // The computer plays the match out, so the time of the knock-out is not known beforehand and the
  // wait has a limit of its own.
  WaitForNode("match_ko", MATCH_TIMEOUT);
  RunFrames(35);
  Screenshot("match_knock_out");
  EXPECT_FALSE(IsShown("TourPlaque"));
  WaitForVictory();
  EXPECT_FALSE(IsOpen(ScreenNames::MatchKO));
}

TEST_F(BattleScreenTest, GivesBackWhatItBorrowedEvenInTheMiddleOfTheIntro) {
  Camera& camera = *UIManager::UICamera();
  // Copied before the battle opens, since the battle may change the camera's mask and the old
  // value is needed for comparison.
  const LayerMask menuMask = camera.CullingMask;
  OpenBattle(Match());
  // The interface camera going off marks the moment to leave: the battle has taken over the
  // camera, the frame rate and the display, and its intro has not ended.
  WaitUntil([&] { return !camera.IsEnabled(); }, "the start of the intro");
  EXPECT_TRUE(Display::IsKeptAwake());
  EXPECT_EQ(Time::TargetFrameRate(), 60);

  LeaveBattle();
  EXPECT_TRUE(camera.IsEnabled());
  EXPECT_FALSE(camera.Orthographic);
  EXPECT_EQ(camera.CullingMask.Mask, menuMask);
  EXPECT_FALSE(CameraManager::instance()->BackCamera->IsEnabled());
  EXPECT_FALSE(Display::IsKeptAwake());
  EXPECT_EQ(Time::TargetFrameRate(), 30);
  // A receiver left in place would still point into the battle that has just been left.
  EXPECT_FALSE(NetworkManager::instance()->messageReceiver);
}

TEST_F(BattleScreenTest, GoesBackWhenThereIsNoConnectionDuringTheSetUp) {
  OpenLobby();
  Device::Facts().Reachability = NetworkReachability::NotReachable;
  ConnectivityManager::instance()->CheckIsInternetAvailable();
  // The probe's result comes later, so the battle is opened only once the connection is known to
  // be lost.
  WaitUntil([] { return !ConnectivityManager::instance()->IsConnected(); }, "the failed probe");
  OpenBattle(Match());
  RunFrames();
  WaitForLobby();
  EXPECT_FALSE(Director().HasBattleClient());
}

TEST_F(BattleScreenTest, ALostServerEndsOnlyAnUndecidedMatch) {
  OpenLobby();
  StartBattle(OnlineMatch(), GameMode::PVPOnline);
  // The outcome is set by hand and the HUD is told of the loss directly. With a winner known, the
  // loss has to pass without a message; with None it brings up the popup, whose button leads to
  // the lobby.
  Director().BattleOutcome = tarvocore::GameOutcome::Player1Win;
  Hud().OnDisconnectFromServer();
  EXPECT_FALSE(IsOpen(ScreenNames::PopupGenericMessage));

  Director().BattleOutcome = tarvocore::GameOutcome::None;
  Hud().OnDisconnectFromServer();
  RunSeconds(0.5);
  Screenshot("battle_disconnected");
  Tap("AcceptButton");
  WaitForLobby();
}

TEST_F(BattleScreenTest, TheKnockOutClearsTheBannersOfTheMatch) {
  StartStillBattle();
  Hud().ShowGarbageGemMessage(0, 6, GarbageGemMessage::Warning);
  RunFrames();
  // Both have to be visible first, or finding them hidden after the knock-out would say nothing.
  ASSERT_TRUE(IsShown("CounterGems") && IsShown("RankEmblem"));
  Hud().ShowKnockOutScreen({});
  RunFrames();
  EXPECT_FALSE(IsShown("CounterGems"));
  EXPECT_FALSE(IsShown("RankEmblem")) << "the result's panel would cut it in half";
}

TEST_F(BattleScreenTest, PeekTurnsTheBoardForAsLongAsItIsHeld) {
  StartBattle();
  PlayByComputer();
  RunSeconds(20);
  FreezeBoards();
  // Returns the index of the board in front, and checks on each call that exactly one of the two
  // is visible.
  const auto front = [] {
    EXPECT_NE(Hud().IsPlayerBoardVisible(0), Hud().IsPlayerBoardVisible(1));
    return Hud().IsPlayerBoardVisible(0) ? 0 : 1;
  };
  // The minimap films the opponent's board alone, and the screen's camera never draws it twice.
  const Camera& minimap = *Part("MinimapCamera").Get<Camera>();
  const Canvas& opponentBoard = *Part("Board2").Get<Canvas>();
  EXPECT_TRUE(opponentBoard.IsSeenBy(minimap));
  EXPECT_FALSE(Part("Board1").Get<Canvas>()->IsSeenBy(minimap));
  EXPECT_FALSE(opponentBoard.IsShownTo(*UIManager::UICamera()));

  Input::QueueKey(Key::V, true);
  // After five frames the key counts as pressed but the turn has not happened yet; a second later
  // it has.
  RunFrames(5);
  EXPECT_EQ(front(), 0);
  RunSeconds(1);
  EXPECT_EQ(front(), 1);
  EXPECT_TRUE(opponentBoard.IsShownTo(*UIManager::UICamera()));
  EXPECT_FALSE(opponentBoard.IsSeenBy(*UIManager::UICamera()));
  Screenshot("battle_peek");
  const auto& size = GameData::CharacterDB().GetAbility("vekt_01_sp_01")->ChargeData;
  // The shape has one child per cell, so its count is the product of the skill's two charge sizes:
  // 2 by 3 would give 6.
  EXPECT_EQ(WaitForNode("SkillA/Shape").ChildCount(), size[0] * size[1]);
  Input::QueueKey(Key::V, false);
  RunSeconds(0.5);
  EXPECT_EQ(front(), 0);
  EXPECT_FALSE(IsOpen(ScreenNames::BattleInfo));

  // A tap is over before the overlay is ready.
  const Vec2 button = PositionOf(Part("PeekButton"));
  TapAt(button);
  RunSeconds(0.5);
  EXPECT_FALSE(IsOpen(ScreenNames::BattleInfo));

  // A finger that slides off holds on, unless it is the second of a double tap.
  for (const bool isDoubleTap : {false, true}) {
    // The tap and the short pause make the touch that follows the second of a double tap. In that
    // round sliding off turns the board back, while in the first round it stays turned.
    if (isDoubleTap) {
      TapAt(button);
      RunSeconds(0.15);
    }
    TouchDown(button);
    RunSeconds(0.5);
    EXPECT_EQ(WaitForNode("SkillA/Shape").ChildCount(), size[0] * size[1]);
    TouchMove(button - Vec2(200, 0));
    RunSeconds(0.5);
    EXPECT_EQ(front(), isDoubleTap ? 0 : 1);
    TouchUp(button - Vec2(200, 0));
    RunSeconds(0.5);
  }

  Hud().ShowGarbageGemMessage(1, 0, GarbageGemMessage::Caution);
  Hud().ChangeMinimapContentsVisibility(false);
  // This message comes after the minimap is switched off, and it must not bring the counter back.
  Hud().ShowGarbageGemMessage(1, 5, GarbageGemMessage::Caution);
  EXPECT_FALSE(IsShown("PeekButton") || IsShown("OpponentCounterGems"));
  EXPECT_FALSE(Part("Minimap").Get<RawImage>()->IsEnabled());
}

TEST_F(BattleScreenTest, ANewFadeTakesOverFromWhereTheLastOneStood) {
  StartStillBattle();
  const CanvasGroup& fade = *Part("Fade").Get<CanvasGroup>();
  // Fades to 0.8 within one second, so halfway it stands near 0.4. The tolerance takes up the
  // length of single frames.
  Hud().ShowFadeOverlay(1, 0.8f);
  RunSeconds(0.5);
  EXPECT_NEAR(fade.Alpha, 0.4f, 0.05f);
  // The way back starts at 0.4 and is near 0.2 after half a second. Starting from the earlier
  // target of 0.8 instead would give 0.4 there.
  Hud().HideFadeOverlay(1, 0);
  RunSeconds(0.5);
  EXPECT_NEAR(fade.Alpha, 0.2f, 0.05f);
  RunSeconds(0.6);
  EXPECT_FALSE(IsShown("Fade"));
  // With no duration the value has to apply within the call, so no frame is run before the checks.
  Hud().ShowFadeOverlay(0, 0.5f);
  EXPECT_TRUE(IsShown("Fade"));
  EXPECT_EQ(fade.Alpha, 0.5f);
}

}  // namespace
}  // namespace tarvo
