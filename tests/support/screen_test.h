#pragma once

#include "game/shell/screens/ui_manager.h"
#include "support/engine_test.h"

namespace tarvo {

/// A fixture with the content, the texts and the screen system, but no boot and no server. Its static
/// `StartScreenSystem` gives any other fixture that has the content the same.
class ScreenTest : public EngineTest {
 public:
  static void StartScreenSystem();

 protected:
  ScreenTest();
  /// For a fixture that brings a screen system of its own.
  explicit ScreenTest(DriverOptions options) : EngineTest(std::move(options)) {}

  static UIManager& Ui() { return *UIManager::instance(); }

  /// Opens a screen and waits as `WaitForScreen` does.
  template <class T = TarvoScreen>
  T& Open(ScreenNames name, ScreenOptions options = {}) {
    Ui().ShowScreen(name, std::move(options));
    return dynamic_cast<T&>(WaitForScreen(name));
  }

  /// Until the screen has started, the loading screen has lifted and whatever eases in has arrived.
  TarvoScreen& WaitForScreen(ScreenNames name);
  void WaitUntilClosed(ScreenNames name);
};

}  // namespace tarvo
