#pragma once

#include <array>

#include "core/combat/skill_id.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// Frames for screens whose behaviour is all in their templates: each is set up one frame after it opens
/// and adds nothing of its own. Nothing in the game's flow opens them.
class StubScreen : public TarvoScreen {
 protected:
  Routine Init(ScreenOptions options) override;
};

/// The in-battle debug screen. Its controls are placeholders that change nothing.
class DebugScreen : public StubScreen {
 public:
  DebugScreen();
  void Describe(Fields& fields) override;

  void TogglePauseGame() {}
  void ToggleMatchTimer() {}
  void UpdateMatchTimer() {}
  void Exposed_Back() { Exit(); }

  std::array<tarvocore::SkillID, 5> SkillIDArray{};
};

/// The screens of a console-style front end.
class ConsoleScreen : public StubScreen {
 public:
  void Describe(Fields& fields) override;
  void Exposed_Back() { Exit(); }
};

class ConsoleArcadeScreen : public ConsoleScreen {};
class ConsoleHomeScreen : public ConsoleScreen {};
class ConsoleHowToPlayScreen : public ConsoleScreen {};
class ConsoleLocalMatchScreeen : public ConsoleScreen {};
class ConsoleOnlineMatchScreen : public ConsoleScreen {};
class ConsoleSettingsScreen : public ConsoleScreen {};

}  // namespace tarvo
