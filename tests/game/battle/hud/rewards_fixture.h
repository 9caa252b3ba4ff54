/*
 * Lets reward tests build rewards, open a screen and read labels by node name. Open goes through
 * WaitForScreen, so a test gets its reference only once the screen has reached its Update state.
 */
#pragma once

#include "core/progression/reward.h"
#include "engine/text/label.h"
#include "game/shell/screens/ui_manager.h"
#include "support/battle_test.h"

namespace tarvo {

/// A logged-in player, the screen system and every package.
class RewardsFixture : public BattleTest {
 protected:
  using Rewards = std::vector<tarvocore::Reward>;

  RewardsFixture() { LoadPlayer(); }

  static UIManager& Ui() { return *UIManager::instance(); }

  static tarvocore::Reward Item(std::string id, int amount, std::string rarity = "") {
    return {std::move(id), amount, std::move(rarity), nullptr, nullptr};
  }

  // A node that is not found gives a readable mismatch instead of a null access.
  static std::string TextOf(std::string_view name) {
    const Node* node = FindNode(name);
    return node ? node->Get<Label>()->Text() : "(hidden)";
  }

  template <class T = TarvoScreen>
  T& WaitForScreen(ScreenNames name) {
    // The screen is asked for its state only once it is showing, so the order of the two
    // conditions matters.
    const auto hasStarted = [name] {
      return Ui().IsShowing(name) && Ui().GetScreen(name)->CurrentState() == TarvoScreen::ScreenState::Update;
    };
    WaitUntil(hasStarted, "the screen to start");
    return *Ui().GetScreen<T>(name);
  }

  template <class T = TarvoScreen>
  T& Open(ScreenNames name, ScreenOptions options = {}) {
    Ui().ShowScreen(name, std::move(options));
    return WaitForScreen<T>(name);
  }

  void WaitUntilClosed(ScreenNames name) {
    WaitUntil([name] { return !Ui().IsShowing(name); }, "the screen to close");
  }
};

}  // namespace tarvo
