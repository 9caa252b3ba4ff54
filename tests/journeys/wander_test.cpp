#include "game/battle/director/battle_manager.h"
#include "game/board/client/puzzle_client.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

/// A player who taps, drags and presses back anywhere, at random but the same way on every run.
class Wander : public GameTest {
 protected:
  static constexpr int ACTIONS = 5000;
  static constexpr int ACTIONS_BETWEEN_CHECKS = 500;

  Vec2 SomewhereOnScreen() {
    return {static_cast<float>(dice.Range(0, 540)), static_cast<float>(dice.Range(0, 960))};
  }

  void DoSomething() {
    const int roll = dice.Range(0, 100);
    if (roll < 60) {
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
  /// The screens of which the walk must find its way to each.
  std::set<ScreenNames> reached;
};

TEST_F(Wander, RandomInputOverEveryScreenNeverStrandsThePlayer) {
  BootToHome();
  std::set<ScreenNames> reached;
  for (int action = 1; action <= ACTIONS; ++action) {
    DoSomething();
    for (const auto& screen : Ui().ExistingScreens()) {
      if (screen && screen->GetNode().IsActiveInHierarchy()) reached.insert(screen->ScreenName);
    }
    if (action % ACTIONS_BETWEEN_CHECKS == 0) ExpectAWayHome();
  }
  // Screens that a random walk from the home screen must come upon.
  for (const ScreenNames screen :
       {ScreenNames::CharacterSelect, ScreenNames::CharacterDescription, ScreenNames::Shop,
        ScreenNames::Multiplayer, ScreenNames::FriendScreen, ScreenNames::PlayerProfile,
        ScreenNames::Leaderboard}) {
    EXPECT_TRUE(reached.contains(screen)) << EnumName(screen);
  }
}

}  // namespace
}  // namespace tarvo
