/*
 * Opens the tutorial's own screens, chests, dialogs and tooltips and checks what they show, what
 * they grant and how they close. Most tests first call Boot, whose script stands still on its
 * first step, so the engine does not move on while a test opens screens through Ui(). Progress is
 * set up by writing the player's finished sequences and the stored bar count directly. Server
 * effects are read after WaitForBackend, and expected errors are taken with TakeErrors. The drawn
 * variant of the fixture compares rendered pixels to tell whether one screen covers another.
 */
#include <gmock/gmock.h>

#include "engine/os/stored_settings.h"
#include "engine/render/graphics.h"
#include "engine/render/picture.h"
#include "engine/ui/image.h"
#include "game/shell/controls/tooltip_component.h"
#include "game/shell/guidance/tutorial_tooltip_screen.h"
#include "game/shop/store.h"
#include "game/tutorial/dialogs/visual_dialog_manager.h"
#include "game/tutorial/dialogs/visual_dialog_popup.h"
#include "game/tutorial/screens/tutorial_home_screen.h"
#include "scripted_steps.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The tutorial's own screens, in a game whose script waits while the test opens them.
class TutorialScreens : public ScriptedSteps {
 protected:
  using ScriptedSteps::ScriptedSteps;

  /// Sequences 5 and 7 are the script's battles, which the test never starts.
  void Boot() {
    // Step a has no next step and waits 100000 seconds, so the battle steps stay out of reach.
    // They still count as battles of the script, which makes the progress bar's total 2.
    BootWithScript(R"(
        {"Id": "a", "Action": "WaitForSeconds", "Value": "100000"},
        {"Id": "fight", "TutorialSequence": 5, "Action": "GoToBattle", "Value": "{}"},
        {"Id": "rematch", "TutorialSequence": 7, "Action": "GoToBattle", "Value": "{}"})");
    WaitForStep("a");
  }

  // A screen can be showing before it takes input, so this waits for both. A test that must act
  // during the opening calls ShowScreen itself.
  TarvoScreen& OpenAndWait(ScreenNames name, ScreenOptions options = {}) {
    Ui().ShowScreen(name, std::move(options));
    TarvoScreen& screen = WaitForScreen(name);
    WaitUntil([&screen] { return screen.IsInteractable(); }, "the screen to take input");
    return screen;
  }

  // The filled share of the bar, from 0 to 1: one battle of two gives 0.5.
  static float BarFill() { return FindNode("Fill")->Get<Image>()->FillAmount(); }

  /// Opens the tutorial's home and gives each text that its bar's count shows, in turn, until it rests.
  std::vector<std::string> CountsShownOnOpening() {
    Ui().ShowScreen(ScreenNames::TutorialHomeScreen);
    std::vector<std::string> counts;
    // Samples the text once per frame for 200 frames and keeps it only when it differs from the
    // last one kept, so "0 / 2", "0 / 2", "1 / 2" becomes two entries. Frames in which the screen
    // does not take input yet are skipped, so a text from before the screen is ready is not
    // counted.
    for (int frame = 0; frame < 200; ++frame) {
      RunFrames(1);
      const Node* count = FindNode("Value");
      if (!count || !Ui().GetScreen(ScreenNames::TutorialHomeScreen)->IsInteractable()) continue;
      const std::string text = TextOf("Value");
      if (counts.empty() || counts.back() != text) counts.push_back(text);
    }
    return counts;
  }

  /// Taps the chest's surface until the screen has gone.
  void OpenChestUntilClosed(ScreenNames name) {
    // At most 40 rounds, one second apart, so a chest that gets stuck ends in the failing wait
    // below and not in an endless loop. A character unlock screen on top is closed through Exit,
    // since a tap on the chest's surface is not meant for it.
    for (int tap = 0; tap < 40 && Ui().IsShowing(name); ++tap) {
      if (Ui().IsShowing(ScreenNames::CharacterUnlock)) {
        Ui().GetScreen(ScreenNames::CharacterUnlock)->Exit();
      } else if (Node* surface = FindNode("AdvanceButton"); surface && surface->IsActiveInHierarchy()) {
        TapAt(PositionOf(*surface));
      }
      RunSeconds(1);
    }
    WaitUntilClosed(name);
  }
};

TEST_F(TutorialScreens, TheProgressBarGrowsOnceToEachWonBattleAndNeverCountsBelowNothing) {
  Boot();
  const std::string key(TutorialProgressWidget::TUTORIAL_PROGRESS_BAR_ANIMATED_PLAYER_PREFS_KEY);

  // Of the finished sequences 0 and 5 only 5 is a battle, so one of two is won. The stored count
  // of 0 is where the animation starts, and the opening must store 1 in its place, which is why
  // the next opening shows "1 / 2" alone.
  Player().CompletedTutorial.MainTutorialCompleted = {0, 5};
  StoredSettings::SetInt(key, 0);
  EXPECT_THAT(CountsShownOnOpening(), ElementsAre("0 / 2", "1 / 2")) << "it grows from the count before";
  EXPECT_EQ(BarFill(), 0.5f);
  EXPECT_EQ(StoredSettings::GetInt(key), 1);
  Screenshot("tutorial_home_screen");

  EXPECT_THAT(CountsShownOnOpening(), ElementsAre("1 / 2")) << "shown at once the second time";
  EXPECT_EQ(BarFill(), 0.5f);

  // Another account on this device has won nothing yet.
  Player().CompletedTutorial.MainTutorialCompleted = {0};
  EXPECT_THAT(CountsShownOnOpening(), ElementsAre("0 / 2"));
  EXPECT_EQ(BarFill(), 0.0f);
  EXPECT_EQ(StoredSettings::GetInt(key), 0);
}

TEST_F(TutorialScreens, TheProgressBarOfAScriptWithoutBattlesStaysEmpty) {
  BootWithScript(R"({"Id": "a", "Action": "WaitForSeconds", "Value": "100000"})");
  WaitForStep("a");
  // With no battles the total is 0, so the fill must not come from dividing by it: the result has
  // to be a plain 0. The stored 3 is above the total and must not show either.
  Player().CompletedTutorial.MainTutorialCompleted = {0};
  StoredSettings::SetInt(std::string(TutorialProgressWidget::TUTORIAL_PROGRESS_BAR_ANIMATED_PLAYER_PREFS_KEY),
                         3);
  EXPECT_THAT(CountsShownOnOpening(), ElementsAre("0 / 0"));
  EXPECT_EQ(BarFill(), 0.0f);
}

TEST_F(TutorialScreens, TheBattleButtonShowsWhileAStepWaitsAndNeedsALeader) {
  Boot();
  OpenAndWait(ScreenNames::TutorialHomeScreen);
  RunFrames(2);
  EXPECT_FALSE(FindNode("BattleButton")) << "nothing waits for it";

  int battles = 0;
  // Subscribing stands in for a script step that waits for the battle, and that is what brings the
  // button up.
  Tutorials().NextBattleAction.Subscribe([&battles] { ++battles; });
  const std::string leader = Player().ActiveLoadout()->MainCharacterID;
  // Without a leader the tap brings up the popup, and the action must not be raised. The name was
  // copied beforehand, so it can be put back for the second tap.
  Player().ActiveLoadout()->MainCharacterID.clear();
  Tap("BattleButton");
  AnswerPopup("IDS_TARVO_D01_UI_TUTORIAL_MAINMENU_BTN_BATTLE_TEAM_NOT_READY");
  EXPECT_EQ(battles, 0);

  Player().ActiveLoadout()->MainCharacterID = leader;
  Tap("BattleButton");
  RunFrames(2);
  EXPECT_EQ(battles, 1);
  // The subscriber holds a reference to the local counter, so it is dropped before the test ends.
  Tutorials().NextBattleAction.Clear();

  Tap("ShopButton");
  WaitForScreen(ScreenNames::Shop);
}

TEST_F(TutorialScreens, AMilestoneChestGrantsOnceAndTheSkillChestClosesWithoutLoading) {
  Boot();
  // The chest takes four options: the name of the milestone, then three text keys. The last case
  // of this test passes the name alone.
  const ScreenOptions skillChest{"skill_upgrade", "IDS_TARVO_TUTORIAL_FIRST_CHEST_TITLE",
                                 "IDS_TARVO_TUTORIAL_FIRST_CHEST_SUBTITLE",
                                 "IDS_TARVO_TUTORIAL_FIRST_CHEST_TAP"};
  const int gold = Player().SoftCurrency();
  OpenAndWait(ScreenNames::TutorialCompleteChestAnimation, skillChest);
  Screenshot("tutorial_milestone_chest");
  OpenChestUntilClosed(ScreenNames::TutorialCompleteChestAnimation);
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::Loading));
  // The grant arrives with the server's answer, so the balance is read after the backend is idle.
  // This balance is the mark for the next two chests: the repeated one must leave it unchanged,
  // the other must raise it.
  WaitForBackend();
  const int paid = Player().SoftCurrency();
  EXPECT_GT(paid, gold);

  OpenAndWait(ScreenNames::TutorialCompleteChestAnimation, skillChest);
  OpenChestUntilClosed(ScreenNames::TutorialCompleteChestAnimation);
  WaitForBackend();
  EXPECT_EQ(Player().SoftCurrency(), paid) << "claimed already: shown, not granted";

  OpenAndWait(ScreenNames::TutorialCompleteChestAnimation, {"tutorial_complete", "a", "b", "c"});
  OpenChestUntilClosed(ScreenNames::TutorialCompleteChestAnimation);
  EXPECT_GT(Player().SoftCurrency(), paid);
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::Loading)) << "the last chest leads on behind the loading screen";
  // The farewell that follows it in the script is shown over the loading screen.
  Ui().ShowScreen(ScreenNames::TutorialCompleteScreen);
  WaitForNode("ContinueButton");
  Screenshot("tutorial_complete_over_loading");
  Tap("ContinueButton");
  WaitUntilClosed(ScreenNames::TutorialCompleteScreen);

  // With one option in place of four the screen reports the error and closes by itself, with no
  // tap.
  Ui().ShowScreen(ScreenNames::TutorialCompleteChestAnimation, {"skill_upgrade"});
  WaitUntilClosed(ScreenNames::TutorialCompleteChestAnimation);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Init has the wrong number of parameters")));
}

/// The same, drawn.
class DrawnTutorialScreens : public TutorialScreens {
 protected:
  // Turns on content and graphics, because these tests read the colours of a drawn frame.
  DrawnTutorialScreens() : TutorialScreens({}, {.Content = true, .Graphics = true}) {}

  /// The colour drawn at the middle of `node`.
  Color ColourAt(const Node& node) {
    // A frame has to pass first so that a change made just before, such as hiding the node, is in
    // the picture.
    RunFrames(1);
    const Vec2 at = PositionOf(node);
    return Graphics::Screenshot().At(static_cast<int>(at.x), static_cast<int>(at.y));
  }

  /// Nothing of `behind` shows: the frame is the same without it.
  void ExpectHidden(Node& behind) {
    // Compares two frames at one point, the middle of the node, so anything still moving there
    // would count as showing through. Callers therefore let the covering screen settle first. The
    // node is active again before the checks, so a failed one leaves the scene as it was.
    const Color with = ColourAt(behind);
    behind.SetActive(false);
    const Color without = ColourAt(behind);
    behind.SetActive(true);
    // Leaves room for slight differences between frames: 0.50 against 0.51 passes, 0.50 against
    // 0.53 does not.
    constexpr float SEEN = 0.02f;
    EXPECT_NEAR(with.r, without.r, SEEN) << behind.Path() << " shows through";
    EXPECT_NEAR(with.g, without.g, SEEN) << behind.Path() << " shows through";
    EXPECT_NEAR(with.b, without.b, SEEN) << behind.Path() << " shows through";
  }
};

TEST_F(DrawnTutorialScreens, TheFirstChestHidesWhatIsBehindIt) {
  Boot();
  // Where the test can open it: over the home screen.
  OpenAndWait(ScreenNames::TutorialChestAnimationScreen);
  // Gives the chest time to finish coming in, since a half-faded backdrop would let the button
  // show through.
  RunSeconds(2);
  ExpectHidden(WaitForNode("NewsButton"));
}

TEST_F(DrawnTutorialScreens, TheSkillChestHidesTheTutorialsHome) {
  Boot();
  Ui().ShowScreen(ScreenNames::TutorialHomeScreen);
  // The home has to be fully up before the chest covers it, or the comparison would say nothing
  // about hiding it.
  WaitUntil([] { return Ui().GetScreen(ScreenNames::TutorialHomeScreen)->IsInteractable(); }, "the home");
  OpenAndWait(ScreenNames::TutorialCompleteChestAnimation,
              {"skill_upgrade", "IDS_TARVO_TUTORIAL_SKILL_CHEST_TITLE",
               "IDS_TARVO_TUTORIAL_SKILL_CHEST_DESCRIPTION", "IDS_TARVO_TUTORIAL_SKILL_CHEST_SUBTITLE"});
  RunSeconds(1);
  ExpectHidden(WaitForNode("tutorial_home_screen/OptionsButton"));
}

TEST_F(TutorialScreens, TheFirstChestShowsItsCharacterAsNewAndGivesItBackWhateverCloses) {
  Boot();
  // Returns a copy, so each call reads the player's data afresh.
  const auto character = [] { return Player().Characters.at("vekt_01"); };
  const int level = character().CharacterLevel;
  // While the character is shown as new, its level in the player's data is 0. A real level above 0
  // is needed to tell that state from the restored one.
  ASSERT_GT(level, 0);

  OpenAndWait(ScreenNames::TutorialChestAnimationScreen);
  Screenshot("tutorial_first_chest");
  OpenChestUntilClosed(ScreenNames::TutorialChestAnimationScreen);
  EXPECT_EQ(character().CharacterLevel, level);

  // Closed while the character is shown as new.
  TarvoScreen& chest = OpenAndWait(ScreenNames::TutorialChestAnimationScreen);
  WaitUntil([] { return Ui().IsShowing(ScreenNames::GachaRewards); }, "the chest");
  RunSeconds(1);
  Tap("AdvanceButton");
  // Catches the moment at which the level is 0 and closes the screen there, so the level has to
  // come back through the closing itself and not through the end of the animation.
  WaitUntil([&] { return character().CharacterLevel == 0; }, "the character to show as new");
  chest.Exit();
  WaitUntilClosed(ScreenNames::TutorialChestAnimationScreen);
  EXPECT_EQ(character().CharacterLevel, level);
}

TEST_F(TutorialScreens, TheCompletionScreenShowsItsLinesThenItsButton) {
  Boot();
  OpenAndWait(ScreenNames::TutorialCompleteScreen);
  // When the screen first takes input, neither the first line nor the button is there. The wait
  // for the button then covers the whole run of lines.
  EXPECT_FALSE(FindNode("ContinueButton"));
  EXPECT_FALSE(FindNode("Line1"));
  WaitForNode("ContinueButton");
  EXPECT_TRUE(FindNode("Line3")) << "all lines are shown first";
  Screenshot("tutorial_complete_screen");
  Tap("ContinueButton");
  WaitUntilClosed(ScreenNames::TutorialCompleteScreen);

  OpenAndWait(ScreenNames::TutorialSupportUnlockedPopup, {"IDS_TARVO_TUTORIAL_COMPLETE_LINE_1"});
  EXPECT_EQ(TextOf("Description"), "") << "both keys or none";
  Ui().GetScreen(ScreenNames::TutorialSupportUnlockedPopup)->Exit();
  WaitUntilClosed(ScreenNames::TutorialSupportUnlockedPopup);
  OpenAndWait(ScreenNames::TutorialSupportUnlockedPopup,
              {"IDS_TARVO_TUTORIAL_COMPLETE_LINE_1", "IDS_TARVO_TUTORIAL_COMPLETE_LINE_2"});
  // The keys do not contain this word, so finding it shows that they were turned into their texts.
  EXPECT_THAT(TextOf("Description"), HasSubstr("gems"));
  Screenshot("tutorial_support_unlocked");
  Tap("OkButton");
  WaitUntilClosed(ScreenNames::TutorialSupportUnlockedPopup);
}

TEST_F(TutorialScreens, TheCompletionScreenPutsTheStarterOfferInTheShop) {
  // A wait of zero seconds finishes sequence 0, the only one in this script, and with it the main
  // tutorial.
  BootWithScript(R"({"Id": "a", "Action": "WaitForSeconds", "Value": "0"})");
  WaitForStep("");
  ASSERT_TRUE(Tutorials().HasCompletedMainTutorial()) << "the shop has offers only after the tutorial";
  Store& store = *Store::instance();
  // The offer and its start: the offers' turns may give the starter pack its own turn, from the turn's start.
  const auto offerInTheShop = [&] {
    bool updated = false;
    store.UpdateShopCatalog([&] { updated = true; });
    WaitUntil([&] { return updated; }, "the shop's contents");
    const auto offer = store.GetOffer();
    return offer ? std::pair(offer->ItemID, offer->StartTime) : std::pair(std::string(), DateTime());
  };
  const auto before = offerInTheShop();

  // The screen asks once, however long it stays and whatever the player taps on it.
  OpenAndWait(ScreenNames::TutorialCompleteScreen);
  WaitForBackend();
  const auto after = offerInTheShop();
  EXPECT_EQ(after.first, "offer_apprentice");
  EXPECT_NE(after, before) << "the pack from its own start";
  EXPECT_EQ(StarterPackRequests(server), 1);
  WaitForNode("ContinueButton");
  Tap("ContinueButton");
  WaitUntilClosed(ScreenNames::TutorialCompleteScreen);
  // Any second request would have been answered by now, so a count that is still 1 shows that
  // neither the stay nor the tap asked again.
  WaitForBackend();
  EXPECT_EQ(StarterPackRequests(server), 1);
}

TEST_F(TutorialScreens, TheDemoPlaysItsDialogsInTurnAndSkipsOneThatIsMissing) {
  // Only dialog 1 is published, so the demo's second dialog is missing: the demo must report it
  // and still close.
  Publish("VisualDialog", R"([
      {"Id": "one", "SequenceId": 1, "Action": 2, "Value": "0.5", "NextStepId": "one_more"},
      {"Id": "one_more", "SequenceId": 1, "Action": 2, "Value": "0.5"}])");
  Boot();
  int completed = 0;
  VisualDialogManager::instance()->ShowDialog(9, "", false, [&completed] { ++completed; });
  EXPECT_EQ(completed, 1) << "a dialog that does not exist completes at once";
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Dialog 9 doesn't exist")));

  Ui().ShowScreen(ScreenNames::DemoTutorialScreen);
  WaitForScreen(ScreenNames::VisualDialogPopup);
  // Two seconds cover both half-second steps. The popup stays open after its last step until the
  // player closes it.
  RunSeconds(2);
  EXPECT_EQ(VisualDialogManager::instance()->CurrentStep(), nullptr) << "its steps are over";
  Screenshot("visual_dialog_popup");
  Tap("CloseButton");
  WaitUntilClosed(ScreenNames::DemoTutorialScreen);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Dialog 2 doesn't exist")));
}

TEST_F(TutorialScreens, ADialogReadAgainWhileItOpensRunsAndClosesOnceAfterItsPicture) {
  Publish("VisualDialog", R"([
      {"Id": "picture", "SequenceId": 1, "Action": 0, "Value": "dialog_power_gems", "NextStepId": "pause"},
      {"Id": "pause", "SequenceId": 1, "Action": 2, "Value": "0.5"}])");
  Boot();
  VisualDialogManager& dialogs = *VisualDialogManager::instance();
  int closed = 0;
  dialogs.ShowDialog(1, "", false, [&closed] { ++closed; });
  // New title data while the popup is being set up.
  dialogs.PopulateVisualDialogues();
  WaitForScreen(ScreenNames::VisualDialogPopup);
  WaitForNode("dialog_power_gems");
  RunSeconds(1);
  EXPECT_EQ(dialogs.CurrentStep(), nullptr) << "its steps are over";
  Tap("CloseButton");
  WaitUntilClosed(ScreenNames::VisualDialogPopup);
  EXPECT_EQ(closed, 1);
}

TEST_F(TutorialScreens, TheDemoShowsTheGamesPictureDialogs) {
  Boot();
  Ui().ShowScreen(ScreenNames::DemoTutorialScreen);
  // The dialogs come from the game's own data here, as nothing is published. The picture's node
  // can exist before its image has loaded, hence the second wait. Waiting for the picture to go
  // keeps the next round from acting on the popup that is closing.
  for (const std::string_view picture : {"dialog_power_gems", "dialog_crash_gems"}) {
    SCOPED_TRACE(picture);
    WaitForNode(picture);
    WaitUntil(
        [] {
          const auto* popup = Ui().GetScreen<VisualDialogPopup>(ScreenNames::VisualDialogPopup);
          return popup->IsInteractable() && !popup->LoadingDialog();
        },
        "the picture to load");
    Screenshot(fmt::format("visual_dialog_{}", picture));
    Tap("CloseButton");
    WaitUntilGone(picture);
  }
  WaitUntilClosed(ScreenNames::DemoTutorialScreen);
}

TEST_F(TutorialScreens, TooltipsShareOneOverlayThatClosesWithTheLast) {
  Boot();
  const auto tip = [](std::string id, float duration) {
    Ui().ShowTooltip(std::move(id), Vec2(300, 120), Vec2(0.5f, 0.5f), BubbleOrientation::Top,
                     "IDS_TARVO_TUTORIAL_HOME_PROGRESS_TITLE", duration);
  };
  // Counts the bubbles inside the overlay, which must be open when this is called.
  const auto bubbles = [] {
    return std::ssize(FindNode("tutorial_tooltip")->GetAllInChildren<TooltipComponent>());
  };
  tip("", 0);
  tip("", 0);
  tip("named", 0);
  auto& screen = dynamic_cast<TutorialTooltipScreen&>(WaitForScreen(ScreenNames::TutorialTooltip));
  RunFrames(3);
  EXPECT_EQ(screen.CalculateAnchorPointFromPercentages(Vec2(1, 1)), Vec2(540, 960));
  EXPECT_EQ(bubbles(), 3);
  Ui().HideTooltip("default_1");
  RunFrames(1);
  EXPECT_EQ(bubbles(), 2) << "the second unnamed one was default_1";
  // Two bubbles are left at this point, and this call clears both; the overlay must close with
  // them.
  Ui().HideTooltip("");
  WaitUntilClosed(ScreenNames::TutorialTooltip);

  // Nothing hides this one: its duration of 2 runs out, and the overlay, opened again for it,
  // closes by itself.
  tip("brief", 2);
  WaitForScreen(ScreenNames::TutorialTooltip);
  WaitUntilClosed(ScreenNames::TutorialTooltip);
  EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace tarvo
