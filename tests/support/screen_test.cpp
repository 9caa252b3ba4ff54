/*
 * Sets up texts, sound and the screen system for tests, and waits on screens by checking the UI
 * manager's state as frames run.
 */
#include "support/screen_test.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/localization/localization.h"
#include "engine/localization/localization_source.h"

namespace tarvo {

ScreenTest::ScreenTest() : EngineTest({.Content = true}) {
  StartScreenSystem();
}

void ScreenTest::StartScreenSystem() {
  // Texts and the sound bank are loaded before the screen system is instantiated.
  Localization::AddSource(Resources::Require<LocalizationSource>("LocalizationSourceText"));
  Audio::GetMixer().LoadBuiltInBank("Master Bank");
  Instantiate("shell/screen_system");
}

TarvoScreen& ScreenTest::WaitForScreen(ScreenNames name) {
  constexpr double EASING_SECONDS = 0.4;
  WaitUntil(
      [name] {
        const TarvoScreen* screen = Ui().GetScreen(name);
        // The loading screen is exempt from the second condition, which it could never meet while
        // being shown itself.
        return screen && screen->CurrentState() == TarvoScreen::ScreenState::Update &&
               (name == ScreenNames::Loading || !Ui().IsShowing(ScreenNames::Loading));
      },
      fmt::format("the screen {}", EnumName(name)));
  const Handle<TarvoScreen> screen = Ui().GetScreen(name);
  // A screen can reach Update while still easing in.
  RunSeconds(EASING_SECONDS);
  return *screen;
}

void ScreenTest::WaitUntilClosed(ScreenNames name) {
  WaitUntil([name] { return !Ui().IsShowing(name); }, fmt::format("the closing of {}", EnumName(name)));
}

}  // namespace tarvo
