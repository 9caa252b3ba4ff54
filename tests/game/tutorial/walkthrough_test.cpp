// A new player plays the game's own tutorial script through the real engine, screens and step actions, doing
// at each step what the step asks.

#include <gmock/gmock.h>

#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/os/device.h"
#include "engine/os/stored_settings.h"
#include "engine/render/camera.h"
#include "engine/scene/template.h"
#include "engine/text/label.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/app/boot/terms_of_conditions_popup.h"
#include "game/backend/game_data.h"
#include "game/battle/board/gem_border.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/board/opponent/tunable_ai_handler.h"
#include "game/board/rules/puzzle_controller.h"
#include "game/shell/guidance/screen_space.h"
#include "game/tutorial/tutorial_manager.h"
#include "scripted_steps.h"
#include "support/board_picture.h"
#include "support/game_test.h"
#include "support/local_packages.h"
#include "support/tutorial_guide.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr double STEP_PATIENCE = 120;
/// Seconds that a player who waits lets go by at a lesson: longer than one who does nothing lasts once the
/// match is under way.
constexpr double PATIENT_WAIT = 150;
constexpr std::string_view PELVA_VOICE = "event:/Characters/pelva_01/Select";
/// How long the tip after the super shows.
constexpr double BRIEF_TIP_SECONDS = 5;
/// The most that the tutorial's wheel gives.
constexpr int WHEEL_GEMS = 25;
/// Longer than one stroke of a hand, and short beside the time that a finger takes to cross a column.
constexpr double HAND_ROUND_SECONDS = 1.5;
constexpr double HAND_SAMPLE_SECONDS = 0.05;

class TutorialWalkthrough : public GameTest {
 protected:
  TutorialWalkthrough() : GameTest(WithTheGamesTutorial()) {}

  static TutorialManager& Tutorials() { return *TutorialManager::instance(); }
  static std::vector<int>& Saved() { return Player().CompletedTutorial.MainTutorialCompleted; }
  static std::string CurrentStep() {
    const Tutorial* step = Tutorials().GetCurrentMainTutorialStep();
    return step ? step->Id : "";
  }
  static PuzzleClient& Client() { return *BattleManager::instance()->GetPuzzleClient(); }
  static PuzzleController& Board() { return *Client().GetPuzzleController(0); }

  /// Starts the game as a first-time player would after accepting the terms, or starts it again.
  void StartTheGame() {
    Quit();
    FillPackageCache(Device::DataFolder());
    StoredSettings::SetInt(TermsOfConditionsPopup::ACCEPTED_KEY, 1);
    Launch();
  }

  void WaitForStep(const std::string& id) {
    WaitUntil([&] { return CurrentStep() == id; }, "the step " + id, STEP_PATIENCE);
  }

  void ReadTheStory() {
    WaitForScreen(ScreenNames::NarrativeDelivery);
    // The one who speaks is heard.
    WaitUntil([] { return std::ranges::count(Audio::GetMixer().PlayingEvents(), PELVA_VOICE) > 0; },
              "Pelva's voice");
    WaitUntil(
        [&] {
          if (Node* next = FindNode("narrative_delivery/NextButton")) TapAt(PositionOf(*next));
          RunSeconds(0.2);
          return !Ui().IsShowing(ScreenNames::NarrativeDelivery);
        },
        "the end of the story");
  }

  /// Taps through a chest and its rewards until the screen has closed.
  void OpenTheChest(ScreenNames chest) {
    WaitForScreen(chest);
    WaitUntil(
        [&] {
          if (Node* advance = FindNode("AdvanceButton"))
            TapAt(PositionOf(*advance));
          else
            TapAt({270, 480});
          RunSeconds(0.3);
          return !Ui().IsShowing(chest) && !Ui().IsShowing(ScreenNames::GachaRewards) &&
                 !Ui().IsShowing(ScreenNames::CharacterUnlock);
        },
        "the chest to be opened", STEP_PATIENCE);
  }

  /// Steers the falling pair so that its lower gem lands in that column.
  void DropInColumn(int column) {
    WaitUntil([] { return Board().IsActiveGemPhase(); }, "a falling pair");
    for (int moves = 0; moves < 6; ++moves) {
      const int at = Board().CurrentBoardState.ActiveGemData->GetFirstPieceColumn();
      if (at == column) break;
      PressKey(at > column ? Key::Left : Key::Right);
      RunFrames(2);
    }
    EXPECT_EQ(Board().CurrentBoardState.ActiveGemData->GetFirstPieceColumn(), column);
    PressKey(Key::Down);
  }

  /// Turns the held pair with a tap on the board, once nothing else moves it.
  void TurnThePair() {
    // The lesson begins with its pair in sight, so that a tap before it comes cannot pass for a turn.
    ASSERT_TRUE(Board().CurrentBoardState.ActiveGemData && Board().IsActiveGemPhase());
    const tarvocore::ActiveGemData& pair = *Board().CurrentBoardState.ActiveGemData;
    EXPECT_EQ(pair.ActivePair.First->ColorIndex, 2);
    const int row = pair.GetLowestRowOccupied();
    PressKey(Key::Down);
    PressKey(Key::Right);
    RunSeconds(2);
    EXPECT_EQ(CurrentStep(), "battle_turn_tap");
    EXPECT_EQ(pair.GetFirstPieceColumn(), tarvocore::Constants::STARTINGCOLUMN);
    EXPECT_EQ(pair.GetLowestRowOccupied(), row) << "the pair waits for its turn";
    Tap("TouchSurface");
    WaitUntil([] { return CurrentStep() != "battle_turn_tap"; }, "the turn to be seen");
    EXPECT_EQ(pair.RelativePosition, tarvocore::RelativePosition::east);
  }

  static bool IsInCloseUp() {
    return std::ranges::any_of(std::array{0, 1}, [](int side) {
      const BattleCharacterController* character = BattleManager::instance()->GetBattleController(side);
      return character && character->CinematicCamera && character->CinematicCamera->IsEnabled();
    });
  }

  /// The tip that follows the super is not drawn over its close-up, and is there to be read in full after it.
  void ExpectTheNextTipAfterTheCloseUp() {
    WaitUntil([] { return IsInCloseUp(); }, "the super's close-up");
    Screenshot("tutorial_super_close_up");
    bool tipOverIt = false;
    WaitUntil(
        [&tipOverIt] {
          tipOverIt = tipOverIt || FindNode("tutorial_tooltip/Bubble");
          return !IsInCloseUp();
        },
        "the end of the close-up");
    EXPECT_FALSE(tipOverIt) << "a tip over the close-up";
    const BattleManager& director = *BattleManager::instance();
    WaitUntil([&] { return FindNode("tutorial_tooltip/Bubble") || director.IsGameOver(); }, "the next tip");
    if (director.IsGameOver()) {
      // The super has won the bout, and a tip to finish it would only cover the victory.
      RunSeconds(1);
      EXPECT_FALSE(FindNode("tutorial_tooltip/Bubble")) << "a tip on a bout that is over";
      return;
    }
    EXPECT_EQ(FindNode("tutorial_tooltip/Bubble/Text")->Get<Label>()->Term(),
              "IDS_TARVO_TUTORIAL_BATTLE_FINISH");
    RunSeconds(BRIEF_TIP_SECONDS - 1);
    EXPECT_TRUE(FindNode("tutorial_tooltip/Bubble") || director.IsGameOver())
        << "the tip's time ran while the close-up hid it";
    Screenshot("tutorial_finish_tip");
  }

  /// A player who has learnt the moves plays on, here by the computer's hand.
  void PlayOut() {
    PlayerController& player = *Client().GetPlayerController(0);
    player.EnableAIControl(std::make_unique<TunableAIHandler>(
        player, Board(), GameData::CharacterDB().GetAIParameters("hard"), 1, Engine::Random()));
    WaitUntil([] { return BattleManager::instance()->IsGameOver(); }, "the end of the match", 600);
  }

  void ContinueFromTheResult() {
    WaitForScreen(ScreenNames::MatchResult);
    WaitUntil(
        [&] {
          if (Node* next = FindNode("ContinueButton")) TapAt(PositionOf(*next));
          RunSeconds(0.3);
          return CurrentStep() != "battle_won";
        },
        "the way on from the result", STEP_PATIENCE);
  }

  /// Slides, turns and drops every pair where it appears until `until` holds.
  void DropWhereTheyFall(const std::function<bool()>& until, std::string_view what) {
    WaitUntil(
        [&] {
          if (BattleManager::instance()->HasBattleClient() && Board().IsActiveGemPhase()) {
            PressKey(Key::Left);
            PressKey(Key::X);
            PressKey(Key::Down);
          }
          RunSeconds(0.2);
          return until();
        },
        what, 600);
  }

  /// The first-character chest comes before the match each time it opens.
  void OpenTheMatch() {
    WaitForStep("battle_open");
    if (Templates::Find(ScreenTemplatePath(ScreenNames::TutorialChestAnimationScreen)))
      OpenTheChest(ScreenNames::TutorialChestAnimationScreen);
  }

  /// A lesson's bubble leaves readable the title of the topmost screen that has one.
  static void ExpectTheTitleInSight() {
    const Node* bubble = FindNode("tutorial_tooltip/Bubble");
    if (!bubble) return;
    Node* title = nullptr;
    const std::vector<Node*> screens = Ui().GetNode().Children();
    for (auto screen = screens.rbegin(); screen != screens.rend() && !title; ++screen) {
      if (!(*screen)->IsActiveInHierarchy()) continue;
      // A header's title, a title of the screen's own, or the name at the head of its title block.
      for (const std::string_view path : {"Header/Title", "Title/Name", "Title"}) {
        if (Node* found = (*screen)->Find(path); found && found->Get<Label>()) title = found;
        if (title) break;
      }
      if (title && !title->IsActiveInHierarchy()) title = nullptr;
    }
    if (!title) return;
    if (title->Get<Label>()->Text().empty()) return;
    const auto rectOf = [](const Node& node) { return node.Get<RectTransform>()->ScreenRect(); };
    EXPECT_FALSE(rectOf(*bubble).Overlaps(rectOf(*title)))
        << "at the step " << CurrentStep() << " the tip hides " << title->Path();
  }

  /// The texts that a hand lies over, but for those under its finger's tip and those of the control that it
  /// points at.
  static std::vector<std::string> TextsCoveredByTheHand(const Node& hand, const Node& finger) {
    const Vec2 tip = PositionOf(finger);
    std::vector<std::string> faults = TextsCoveredBy(hand, {tip.x, tip.y, 1, 1});
    const Node* target = EventSystem::Raycast(tip).Target;
    while (target && !target->Get<Selectable>())
      target = target->Parent();
    if (target) {
      const std::string own = fmt::format("covers '{}/", target->Path());
      std::erase_if(faults, [&](const std::string& fault) { return fault.find(own) != std::string::npos; });
    }
    return faults;
  }

  /// A lesson's bubble, once it has faded in, lies over no text and no control but what it points at, and its
  /// hand over no text but that of the control that it points at, the bubble's included. Each fault is told
  /// once.
  void ExpectTheLessonToCoverNothing(std::set<std::string>& told) {
    std::vector<std::string> faults;
    const Node* hand = FindNode("gesture_overlay/Hand");
    const Node* finger = FindNode("gesture_overlay/Finger");
    if (hand && finger) faults = TextsCoveredByTheHand(*hand, *finger);
    const Node* bubble = FindNode("tutorial_tooltip/Bubble");
    const Node* frame = FindNode("tutorial_tooltip/tooltip");
    if (bubble && frame) {
      const Rect aim = frame->Get<RectTransform>()->ScreenRect();
      std::ranges::move(TextsCoveredBy(*bubble, aim), std::back_inserter(faults));
      std::ranges::move(ControlsCoveredBy(*bubble, aim), std::back_inserter(faults));
    }
    for (const std::string& fault : faults) {
      if (told.insert(fault).second) ADD_FAILURE() << "at the step " << CurrentStep() << ": " << fault;
    }
  }

  void FollowTheGuidesUntilSaved(int sequence) {
    TutorialGuide guide(*this);
    std::string did;
    std::string pictured;
    std::set<std::string> faultsTold;
    try {
      WaitUntil(
          [&] {
            // With pictures asked for, each step is pictured once it has had a moment to show itself.
            if (std::getenv("TARVO_SHOTS") && CurrentStep() != pictured) {
              pictured = CurrentStep();
              Screenshot(fmt::format("tutorial_step_{}_{}", sequence, pictured));
            }
            if (std::string now = guide.Follow(); !now.empty()) did = now;
            RunSeconds(0.25);
            ExpectTheTitleInSight();
            ExpectTheLessonToCoverNothing(faultsTold);
            return std::ranges::find(Saved(), sequence) != Saved().end();
          },
          fmt::format("sequence {} to be saved", sequence), STEP_PATIENCE * 5);
    } catch (...) {
      Screenshot("tutorial_walkthrough_stuck");
      ADD_FAILURE() << "at the step " << CurrentStep() << ", having last " << did;
      throw;
    }
    // The next lesson may begin while the loading screen is still lifting.
    WaitUntil([] { return !Ui().IsShowing(ScreenNames::Loading); }, "the loading screen to lift");
    Screenshot(fmt::format("tutorial_sequence_{}_done", sequence));
  }

  /// Over one round of its stroke, a lesson's hand passes over the columns where the lesson wants the pair.
  void ExpectTheHandToPassOverTheTargets() {
    const GemManager& gems = *Client().GetPlayerController(0)->GemMan;
    ASSERT_TRUE(gems.TutorialForeshadow && !gems.TutorialForeshadow->empty()) << "no targets are lit";
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (const Handle<GemBorder>& outline : *gems.TutorialForeshadow) {
      const Camera& camera = *CameraSeeing(outline->GetNode(), nullptr);
      // An outline's node is one cell in size.
      for (const float side : {-0.5f, 0.5f}) {
        const float x = camera.WorldToScreenPoint(outline->GetNode().TransformPoint({side, 0, 0})).x;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    std::vector<float> stroke;
    for (double waited = 0; waited < HAND_ROUND_SECONDS; waited += HAND_SAMPLE_SECONDS) {
      RunSeconds(HAND_SAMPLE_SECONDS);
      if (const Node* finger = FindNode("gesture_overlay/Finger")) stroke.push_back(PositionOf(*finger).x);
    }
    EXPECT_THAT(stroke, testing::Contains(testing::AllOf(testing::Ge(left), testing::Le(right))))
        << "at the step " << CurrentStep()
        << " the hand passes beside the targets, which lie from x = " << left << " to " << right;
  }

  void PlayTheFirstMatch() {
    WaitForStep("battle_fuse_move");
    Screenshot("tutorial_first_lesson");
    ExpectTheHandToPassOverTheTargets();
    DropInColumn(1);
    WaitForStep("battle_crash_move");
    Screenshot("tutorial_crash_lesson");
    ExpectTheHandToPassOverTheTargets();
    DropInColumn(0);
    WaitForStep("battle_turn_tap");
    // The star has burst the power gem and the red beside it.
    EXPECT_THAT(PictureOf(Board().CurrentBoardState.Board),
                testing::Each(testing::Not(testing::HasSubstr("R"))));
    Screenshot("tutorial_turn_lesson");
    TurnThePair();
    WaitForStep("battle_turn_move");  // As a player, who slides the pair once the hand shows the way.
    ExpectTheHandToPassOverTheTargets();
    DropInColumn(4);
    WaitForStep("battle_super_press");
    // Laid flat on the two blue gems, the blue pair has fused with them.
    const GemGrid& grid = Board().CurrentBoardState.Board;
    EXPECT_TRUE(GemAt(grid, {4, 0})->PowerGemRef() && GemAt(grid, {5, 1})->PowerGemRef());
    Screenshot("tutorial_super_lesson");
    Tap("SuperButton");
    ExpectTheNextTipAfterTheCloseUp();
    WaitForStep("battle_won");
    PlayOut();
  }
};

TEST_F(TutorialWalkthrough, PlaysTheWholeScriptFromANewPlayerToHome) {
  StartTheGame();
  ReadTheStory();
  OpenTheMatch();
  PlayTheFirstMatch();
  ASSERT_EQ(BattleManager::instance()->BattleOutcome, tarvocore::GameOutcome::Player1Win);
  ContinueFromTheResult();
  WaitUntil([] { return !Saved().empty(); }, "the first match to be saved");

  // From here on the player does what the hands and the buttons ask.
  const int gems = Player().HardCurrency();
  FollowTheGuidesUntilSaved(1);
  FollowTheGuidesUntilSaved(2);
  EXPECT_EQ(Player().ActiveLoadout()->MainCharacterID, "halrin_01");
  FollowTheGuidesUntilSaved(3);
  EXPECT_THAT(Player().ClaimedTutorialRewards, testing::Contains("tutorial_wheel"));
  FollowTheGuidesUntilSaved(4);
  EXPECT_LT(Player().HardCurrency(), gems + WHEEL_GEMS);  // The chest was paid for.
  FollowTheGuidesUntilSaved(5);
  FollowTheGuidesUntilSaved(6);
  WaitForScreen(ScreenNames::Home);
  EXPECT_THAT(Saved(), ElementsAre(0, 1, 2, 3, 4, 5, 6));
  EXPECT_TRUE(Tutorials().HasCompletedMainTutorial());
  WaitForBackend();
  EXPECT_EQ(StarterPackRequests(server), 1);

  // Each screen's tips play once.
  const std::vector<int>& tips = Player().CompletedTutorial.OnDemandTutorialCompleted;
  WaitUntil([&] { return !tips.empty(); }, "the home screen's tips", STEP_PATIENCE);
  TutorialGuide guide(*this);
  // Some tips open a screen of their own over the one they explain.
  const std::map<ScreenNames, std::optional<ScreenNames>> tipScreens = {
      {ScreenNames::Shop, std::nullopt},
      {ScreenNames::WorldTour, std::nullopt},
      {ScreenNames::Leaderboard, std::nullopt},
      {ScreenNames::Multiplayer, ScreenNames::VisualDialogPopup},
      {ScreenNames::CharacterSelect, ScreenNames::TutorialSupportUnlockedPopup}};
  for (const auto& [screen, opens] : tipScreens) {
    SCOPED_TRACE(EnumName(screen));
    const std::size_t before = tips.size();
    Open(screen);
    RunSeconds(1);
    if (opens) WaitForScreen(*opens);
    Screenshot(fmt::format("tutorial_tips_{}", EnumName(screen)));
    // The lobby's picture dialogs lead on to its next tip, not into a match.
    if (opens == ScreenNames::VisualDialogPopup) {
      EXPECT_EQ(FindNode("visual_dialog_popup/Body/CloseButton/Label")->Get<Label>()->Text(), "Next");
    }
    WaitUntil(
        [&] {
          guide.Follow();
          RunSeconds(0.25);
          return tips.size() == before + 1;
        },
        "the screen's tips", STEP_PATIENCE);
    Ui().ShowScreen(ScreenNames::Home);
    WaitForScreen(ScreenNames::Home);
    Open(screen);
    RunSeconds(1);
    EXPECT_EQ(tips.size(), before + 1);
    EXPECT_FALSE(Tutorials().IsRunningTutorial());
    Ui().ShowScreen(ScreenNames::Home);
    WaitForScreen(ScreenNames::Home);
  }
}

TEST_F(TutorialWalkthrough, AQuitMatchStartsAgainWithItsStoryAndALostOneWithoutIt) {
  StartTheGame();
  ReadTheStory();
  OpenTheMatch();
  WaitForStep("battle_fuse_move");
  StartTheGame();
  WaitForStep("battle_intro");
  ReadTheStory();
  OpenTheMatch();

  DropWhereTheyFall([] { return CurrentStep() == "battle_super_press"; }, "the super's lesson");
  Tap("SuperButton");
  ExpectTheNextTipAfterTheCloseUp();
  // A player who stops playing lets the pairs pile up.
  WaitUntil([] { return BattleManager::instance()->IsGameOver(); }, "the lost match", 900);
  ASSERT_EQ(BattleManager::instance()->BattleOutcome, tarvocore::GameOutcome::Player2Win);
  ContinueFromTheResult();
  bool chestShown = false;
  WaitUntil(
      [&chestShown] {
        chestShown = Ui().IsShowing(ScreenNames::TutorialChestAnimationScreen);
        return chestShown || CurrentStep() == "battle_fuse_move";
      },
      "the match to be played again", STEP_PATIENCE);
  EXPECT_FALSE(chestShown) << "the first character came out of its chest the first time";
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::NarrativeDelivery));
  EXPECT_THAT(Saved(), IsEmpty());
  // Without the chest, which started the music the first time, the match still sounds.
  WaitForMusic("event:/Music/MUS_Arena_01");
  DropInColumn(1);
  WaitForStep("battle_crash_move");
}

TEST_F(TutorialWalkthrough, APlayerWhoWaitsAtEachLessonIsShownEveryMoveUnbeaten) {
  StartTheGame();
  ReadTheStory();
  OpenTheMatch();
  std::vector<std::string> lessons;
  const auto noteTheLesson = [&lessons] {
    const Node* text = FindNode("tutorial_tooltip/Bubble/Text");
    const std::string term = text ? text->Get<Label>()->Term() : "";
    if (!term.empty() && (lessons.empty() || lessons.back() != term)) lessons.push_back(term);
  };
  BattleManager& director = *BattleManager::instance();
  const auto waitAWhile = [&] {
    for (double waited = 0; waited < PATIENT_WAIT && !director.IsGameOver(); waited += 0.5) {
      RunSeconds(0.5);
      noteTheLesson();
    }
    ASSERT_FALSE(director.IsGameOver()) << "the match ended at the step " << CurrentStep();
  };

  // The player waits, and does what a lesson asks only once it has waited long. The slide and the crash
  // gem's drop hold their pair where it came in until the player moves it.
  for (const auto& [step, column] : {std::pair{"battle_fuse_move", 1}, std::pair{"battle_crash_move", 0}}) {
    SCOPED_TRACE(step);
    WaitForStep(step);
    WaitUntil([] { return Board().IsActiveGemPhase(); }, "the lesson's pair");
    const int row = Board().CurrentBoardState.ActiveGemData->GetLowestRowOccupied();
    ASSERT_NO_FATAL_FAILURE(waitAWhile());
    EXPECT_EQ(CurrentStep(), step) << "the lesson went on without the player";
    ASSERT_TRUE(Board().CurrentBoardState.ActiveGemData);
    EXPECT_EQ(Board().CurrentBoardState.ActiveGemData->GetLowestRowOccupied(), row) << "the pair fell unled";
    DropInColumn(column);
  }
  ASSERT_NO_FATAL_FAILURE(waitAWhile());
  EXPECT_EQ(CurrentStep(), "battle_turn_tap");
  Tap("TouchSurface");
  // Turned flat, the pair waits again to be slid onto the blue gems.
  WaitForStep("battle_turn_move");
  ASSERT_TRUE(Board().CurrentBoardState.ActiveGemData);
  const int turnedRow = Board().CurrentBoardState.ActiveGemData->GetLowestRowOccupied();
  ASSERT_NO_FATAL_FAILURE(waitAWhile());
  EXPECT_EQ(CurrentStep(), "battle_turn_move") << "the lesson went on without the player";
  ASSERT_TRUE(Board().CurrentBoardState.ActiveGemData);
  EXPECT_EQ(Board().CurrentBoardState.ActiveGemData->GetLowestRowOccupied(), turnedRow)
      << "the pair fell unled";
  DropInColumn(4);
  ASSERT_NO_FATAL_FAILURE(waitAWhile());
  EXPECT_EQ(CurrentStep(), "battle_super_press");
  EXPECT_THAT(lessons, ElementsAre("IDS_TARVO_TUTORIAL_BATTLE_FUSE", "IDS_TARVO_TUTORIAL_BATTLE_CRASH",
                                   "IDS_TARVO_TUTORIAL_BATTLE_TURN", "IDS_TARVO_TUTORIAL_BATTLE_ATTACK",
                                   "IDS_TARVO_TUTORIAL_BATTLE_SUPER"));
  EXPECT_EQ(director.GetBattleController(0)->Health(), director.GetBattleController(0)->MaxHealth());
  EXPECT_THAT(PictureOf(Client().GetPuzzleController(1)->CurrentBoardState.Board), IsEmpty())
      << "the rival has not played a pair";
  Screenshot("tutorial_every_move_shown");
}

TEST_F(TutorialWalkthrough, AGameQuitInALaterLessonStartsAgainAtThatLessonsScreen) {
  StartTheGame();
  ReadTheStory();
  OpenTheMatch();
  PlayTheFirstMatch();
  ContinueFromTheResult();
  FollowTheGuidesUntilSaved(1);
  TutorialGuide guide(*this);
  WaitUntil(
      [&] {
        guide.Follow();
        RunSeconds(0.25);
        return CurrentStep() == "team_drop";
      },
      "the team's lesson", STEP_PATIENCE);

  StartTheGame();
  WaitForStep("team_button_press");
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::TutorialHomeScreen));
  EXPECT_THAT(Saved(), ElementsAre(0, 1));
}

TEST_F(TutorialWalkthrough, WhileAHandShowsTheWayOnlyWhatItPointsAtTakesATap) {
  StartTheGame();
  ReadTheStory();
  OpenTheMatch();
  PlayTheFirstMatch();
  ContinueFromTheResult();
  FollowTheGuidesUntilSaved(3);

  // Where a stray finger lands beside the control that the hand points at: each of these would open
  // or show something over that control, or hide it. What lies below a lesson's tip is put aside meanwhile.
  const std::pair<std::string, std::vector<std::string>> lessons[] = {
      {"chest_pick_press", {"Tabs/Cards", "gacha_small_button"}},
      {"chest_buy_press", {"GachaPurchase/CloseButton", "GachaPurchase/Previous"}},
      {"chest_leave_press", {"gacha_small_button", "gacha_large_button"}},
      {"skill_upgrade_press", {"Blanks", "Skill2"}},
  };
  TutorialGuide guide(*this);
  for (const auto& [step, strayTaps] : lessons) {
    SCOPED_TRACE(step);
    WaitUntil(
        [&] {
          if (CurrentStep() == step) return true;
          guide.Follow();
          RunSeconds(0.25);
          return CurrentStep() == step;
        },
        "the step " + step, STEP_PATIENCE);
    RunSeconds(0.5);
    for (const std::string& name : strayTaps) {
      const TutorialIdentifier* tagged = Tutorials().GetIdentifier(name);
      const Node* stray = tagged ? &tagged->GetNode() : FindNode(name);
      ASSERT_TRUE(stray) << name;
      TapAt(PositionOf(*stray));
      RunSeconds(0.5);
    }
    EXPECT_EQ(CurrentStep(), step);
    // The hand still leads on, with nothing to close first.
    for (int follow = 0; follow < 12 && CurrentStep() == step; ++follow) {
      EXPECT_NE(guide.Follow(), "closed what covered the hand");
      RunSeconds(0.5);
    }
    EXPECT_NE(CurrentStep(), step);
  }
}

}  // namespace
}  // namespace tarvo
