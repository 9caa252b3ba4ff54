#pragma once

#include "engine/text/label.h"
#include "game/battle/hud/battle_hud.h"
#include "game/shell/screens/ui_manager.h"
#include "support/battle_test.h"

namespace tarvo {

class HudTest : public BattleTest {
 protected:
  static BattleHud& Hud() { return *Director().Hud; }
  /// A node of the battle screen, shown or not.
  static Node& Part(std::string_view path) { return *Handle<Node>(Hud().GetNode().FindDescendant(path)); }
  static std::string TextOf(std::string_view path) { return Part(path).Get<Label>()->Text(); }
  static bool IsShown(std::string_view path) { return Part(path).IsActiveInHierarchy(); }
  static bool IsOpen(ScreenNames name) { return UIManager::instance()->IsShowing(name); }

  /// A battle in which nothing happens but what the test does.
  void StartStillBattle() {
    StartBattle();
    FreezeBoards();
  }
};

}  // namespace tarvo
