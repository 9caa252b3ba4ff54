#include <fmt/ranges.h>

#include "engine/localization/localization.h"
#include "engine/os/device.h"
#include "engine/os/stored_settings.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/app/boot/terms_of_conditions_popup.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/shell/controls/tooltip_component.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_test.h"
#include "support/local_packages.h"
#include "support/title_data.h"
#include "support/tutorial_guide.h"

namespace tarvo {
namespace {

/// A player who taps, drags and presses back anywhere, at random but the same way on every run.
class Wander : public GameTest {
 protected:
  explicit Wander(TestServerOptions serverOptions = {}) : GameTest(std::move(serverOptions)) {}

  static constexpr int ACTIONS = 5000;
  static constexpr int ACTIONS_BETWEEN_CHECKS = 500;

  Vec2 SomewhereOnScreen() {
    return {static_cast<float>(dice.Range(0, 540)), static_cast<float>(dice.Range(0, 960))};
  }

  /// The middle of a control of the online lobby that a tap there would reach, while the lobby is in front.
  /// A player aims at controls, and a tap at a random spot seldom finds the lobby's small ones: the arena's
  /// pill and the ladder's chests.
  std::optional<Vec2> SomeLobbyControl() {
    TarvoScreen* lobby = Ui().GetScreen(ScreenNames::Multiplayer);
    if (!lobby || Ui().CurrentActiveScreen() != lobby || !lobby->IsInteractable()) return std::nullopt;
    const Rect screen = Rect::FromMinMax(Vec2(0), Vec2(540, 960));
    std::vector<Vec2> reachable;
    for (Selectable* control : lobby->GetNode().GetAllInChildren<Selectable>()) {
      if (!control->CanInteract() || !control->GetNode().Get<RectTransform>()) continue;
      const Vec2 middle = PositionOf(control->GetNode());
      const Node* hit = screen.Contains(middle) ? EventSystem::Raycast(middle).Target : nullptr;
      if (hit && hit->IsChildOf(control->GetNode())) reachable.push_back(middle);
    }
    if (reachable.empty()) return std::nullopt;
    return reachable[dice.Range(0, static_cast<int>(reachable.size()))];
  }

  void DoSomething() {
    const int roll = dice.Range(0, 100);
    if (roll < 45) {
      TapAt(SomeLobbyControl().value_or(SomewhereOnScreen()));
    } else if (roll < 60) {
      TapAt(SomewhereOnScreen());
    } else if (roll < 85) {
      Drag(SomewhereOnScreen(), SomewhereOnScreen(), 0.05 + dice.Value() * 0.4);
    } else {
      PressKey(Key::Escape);
    }
    RunSeconds(dice.Value() * 0.5);
    for (const ScreenNames name : {ScreenNames::Shop})
      if (Ui().IsShowing(name)) reached.insert(name);
  }

  /// What a player would notice on a screen at rest: texts over one another or under a card, text too small
  /// to read at the smallest window, and a tip over a text or a control that it does not point at. A fault
  /// counts once it has lasted a second, so what moves in or out is left alone; each is told once.
  void LookAtTheScreen() {
    const TarvoScreen* screen = Ui().CurrentActiveScreen();
    if (Ui().IsScreenLoading() || !screen || !screen->IsInteractable()) return;
    const std::vector<std::string> first = Faults();
    if (first.empty()) return;
    // The picture shows the screen as the fault was first seen.
    const std::string picture =
        fmt::format("{}_fault_{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                    faultsTold.size() + 1);
    Screenshot(picture);
    RunSeconds(1);
    for (const std::string& fault : Faults()) {
      if (std::ranges::find(first, fault) == first.end() || !faultsTold.insert(fault).second) continue;
      ADD_FAILURE() << "on " << screen->GetNode().Name() << ": " << fault << " (" << picture << ")";
    }
  }

  static std::vector<std::string> Faults() {
    // In canvas units, which are the same at every size of the window.
    constexpr float SMALLEST_TEXT = 32;
    // What a tap opens to explain a counter, a bar or a field.
    static const std::vector<std::string> balloons = {"InfoBox",   "ProgressTip", "BlanksTip",
                                                      "WheelInfo", "HelpTooltip", "RefreshInfoBox"};
    std::vector<std::string> faults = TextFaults(SMALLEST_TEXT, balloons);
    for (const TooltipComponent* tip : Scene::FindComponents<TooltipComponent>()) {
      // The tip's own rectangle is the frame that its arrow points at.
      const Node* bubble = tip->GetNode().Find("Container/Bubble");
      if (!bubble || !bubble->IsActiveInHierarchy()) continue;
      const Rect aim = tip->Get<RectTransform>()->ScreenRect();
      std::ranges::move(ControlsCoveredBy(*bubble, aim), std::back_inserter(faults));
      std::ranges::move(TextsCoveredBy(*bubble, aim), std::back_inserter(faults));
    }
    return faults;
  }

  static bool IsHomeInReach() {
    const TarvoScreen* home = Ui().GetScreen(ScreenNames::Home);
    return home && Ui().CurrentActiveScreen() == home && home->IsInteractable() && !Ui().IsScreenLoading();
  }

  /// The screens that exist, for a failure.
  static std::string Describe() {
    std::string text = fmt::format("loading {} gameplay {}; screens:", Ui().IsScreenLoading(),
                                   Ui().IsInGameplayOrMatchmaking());
    for (const auto& screen : Ui().ExistingScreens()) {
      if (screen)
        text += fmt::format(" {}{}{}", screen->GetNode().Name(),
                            screen->GetNode().IsActiveInHierarchy() ? "" : "(off)",
                            screen->IsInteractable() ? "(i)" : "");
    }
    if (const auto* active = Ui().CurrentActiveScreen()) text += " active " + active->GetNode().Name();
    return text;
  }

  /// What a player does to get back: plays a match out, cancels a search, taps through rewards and
  /// otherwise presses back. Home must come within a bounded time, whatever the walk has left open.
  void ExpectAWayHome() {
    const auto battle = BattleManager::instance();
    try {
      WaitUntil(
          [&] {
            if (IsHomeInReach()) return true;
            if (Time::FrameCount() % 10 != 0) return false;
            if (battle->HasBattleClient() && battle->GetPuzzleClient()->isGameRunning &&
                !battle->IsGameOver()) {
              PressKey(Key::Down);
            } else if (Node* cancel = FindNode("connection_screen/CloseButton")) {
              TapAt(PositionOf(*cancel));
            } else if (Node* back = FindNode("connection_screen/LonePanel/BackButton")) {
              TapAt(PositionOf(*back));
            } else if (Ui().IsInGameplayOrMatchmaking() || FindNode("RewardBlocker") ||
                       FindNode("DarkBackground") || Ui().IsShowing(ScreenNames::GachaRewards) ||
                       Ui().IsShowing(ScreenNames::RewardSummary)) {
              TapAt({270, 480});
            } else {
              PressKey(Key::Escape);
            }
            return false;
          },
          "a way home", 1200);
    } catch (...) {
      Screenshot("wander_stuck");
      ADD_FAILURE() << Describe();
      throw;
    }
  }

  SeededRandom dice{20261228};
  std::set<std::string> faultsTold;
  /// The screens of which the walk must find its way to each.
  std::set<ScreenNames> reached;
};

// The walk over every screen reads them in Spanish, whose words run longest; the tutorial's walk reads
// English.
TEST_F(Wander, RandomInputOverEveryScreenNeverStrandsThePlayer) {
  BootToHome();
  Localization::SetLanguage("es");
  std::set<ScreenNames> reached;
  for (int action = 1; action <= ACTIONS; ++action) {
    DoSomething();
    LookAtTheScreen();
    for (const auto& screen : Ui().ExistingScreens()) {
      if (screen && screen->GetNode().IsActiveInHierarchy()) reached.insert(screen->ScreenName);
    }
    if (action % ACTIONS_BETWEEN_CHECKS == 0) ExpectAWayHome();
  }
  // Screens that a random walk from the home screen must come upon.
  for (const ScreenNames screen :
       {ScreenNames::CharacterSelect, ScreenNames::CharacterDescription, ScreenNames::Shop,
        ScreenNames::Multiplayer, ScreenNames::FriendScreen, ScreenNames::PlayerProfile,
        ScreenNames::Leaderboard, ScreenNames::ArenaSelect, ScreenNames::SeasonRewardsPopup}) {
    EXPECT_TRUE(reached.contains(screen)) << EnumName(screen);
  }
}

/// The same walk from a profile that has not played, through the game's own tutorial.
class WanderThroughTheTutorial : public Wander {
 protected:
  static constexpr int ACTIONS_BETWEEN_GUIDES = 150;
  static constexpr int WALKS = 20;
  static constexpr int ACTIONS_AFTER_THE_LESSONS = 8000;
  /// Of the twelve screens with tips, those that a walk from the home screen comes upon soon enough.
  static constexpr std::size_t TIPS_TO_SEE = 6;

  WanderThroughTheTutorial() : Wander(WithTheGamesTutorial()) {}

  static std::string CurrentStep() {
    const Tutorial* step = TutorialManager::instance()->GetCurrentMainTutorialStep();
    return step ? step->Id : "";
  }

  void Look() {
    for (const auto& screen : Ui().ExistingScreens()) {
      if (screen && screen->GetNode().IsActiveInHierarchy()) seen.insert(screen->ScreenName);
    }
  }

  /// The screens that the player has come upon.
  std::set<ScreenNames> seen;
  /// The sequences of the tips that have begun, and of those that have played to their end.
  std::set<int> tipsBegun;
  std::set<int> tipsPlayed;

  static const std::vector<int>& TipsCompleted() {
    return Player().CompletedTutorial.OnDemandTutorialCompleted;
  }

  /// The screen of each tip, as the title data gives it.
  static std::map<int, ScreenNames> TipScreens() {
    std::map<int, ScreenNames> screens;
    const Json offers = ReadTitleData("ScenesWithOnDemand").value();
    for (const Json& offer : offers.AsArray()) {
      for (const Json& sequence : offer["Sequences"].AsArray())
        screens[sequence.AsInt()] = ParseEnum<ScreenNames>(offer["ScreenName"].AsString()).value();
    }
    return screens;
  }

  /// A tip plays to its end once and never begins again, and runs only while its screen is there, lest
  /// its bubbles point at another.
  void WatchTheTips() {
    static const std::map<int, ScreenNames> screens = TipScreens();
    const Tutorial* tip = TutorialManager::instance()->GetCurrentOnDemandTutorialStep();
    if (tip) {
      EXPECT_FALSE(tipsPlayed.contains(tip->TutorialSequence))
          << "the tip " << tip->TutorialSequence << " began again at " << tip->Id;
      const ScreenNames screen = screens.at(tip->TutorialSequence);
      EXPECT_TRUE(Ui().IsShowing(screen)) << "the step " << tip->Id << " without its screen; " << Describe();
      tipsBegun.insert(tip->TutorialSequence);
    }
    // Tips that count as seen before their end, as the lobby's do once the first picture is closed, play on.
    for (const int sequence : TipsCompleted()) {
      if (!tip || tip->TutorialSequence != sequence) tipsPlayed.insert(sequence);
    }
  }

  /// Whatever the walk has done, the tutorial's guides lead on from there within a bounded time.
  void ExpectAWayOn() {
    TutorialGuide guide(*this);
    const std::string from = CurrentStep();
    try {
      WaitUntil(
          [&] {
            guide.Follow();
            RunSeconds(0.25);
            Look();
            return CurrentStep() != from || TutorialManager::instance()->HasCompletedMainTutorial();
          },
          "a way on from the step " + from, 600);
    } catch (...) {
      Screenshot("wander_tutorial_stuck");
      ADD_FAILURE() << Describe();
      throw;
    }
  }
};

TEST_F(WanderThroughTheTutorial, RandomInputNeverLeavesANewPlayerWithoutAWayOn) {
  FillPackageCache(Device::DataFolder());
  StoredSettings::SetInt(TermsOfConditionsPopup::ACCEPTED_KEY, 1);
  Launch();
  for (int walk = 0; walk < WALKS && !TutorialManager::instance()->HasCompletedMainTutorial(); ++walk) {
    for (int action = 0; action < ACTIONS_BETWEEN_GUIDES; ++action) {
      DoSomething();
      Look();
      LookAtTheScreen();
    }
    ExpectAWayOn();
    Look();
  }
  EXPECT_TRUE(TutorialManager::instance()->HasCompletedMainTutorial());
  ExpectAWayHome();

  // On through the game, where each screen has its tips; the lobby's show a picture dialog and the team's
  // announce the support slots.
  const auto hasSeenTheTips = [&] {
    return seen.contains(ScreenNames::VisualDialogPopup) &&
           seen.contains(ScreenNames::TutorialSupportUnlockedPopup) && tipsBegun.size() >= TIPS_TO_SEE;
  };
  for (int action = 1; action <= ACTIONS_AFTER_THE_LESSONS && !hasSeenTheTips(); ++action) {
    DoSomething();
    Look();
    WatchTheTips();
    LookAtTheScreen();
    if (action % ACTIONS_BETWEEN_CHECKS == 0) ExpectAWayHome();
  }
  ExpectAWayHome();
  WatchTheTips();

  // Screens of the tutorial that the walk must come upon.
  for (const ScreenNames screen :
       {ScreenNames::TutorialHomeScreen, ScreenNames::FortuneWheel,
        ScreenNames::TutorialCompleteChestAnimation, ScreenNames::TutorialChestAnimationScreen,
        ScreenNames::TutorialCompleteScreen, ScreenNames::VisualDialogPopup,
        ScreenNames::TutorialSupportUnlockedPopup}) {
    EXPECT_TRUE(seen.contains(screen)) << EnumName(screen);
  }
  EXPECT_GE(tipsBegun.size(), TIPS_TO_SEE) << fmt::format("{}", tipsBegun);
  EXPECT_FALSE(tipsPlayed.empty());
  // What is saved lists each tip once.
  EXPECT_EQ(std::set<int>(TipsCompleted().begin(), TipsCompleted().end()).size(), TipsCompleted().size());
}

}  // namespace
}  // namespace tarvo
