/*
 * Runs the whole game for a test against a server of its own. The constructor adjusts both sets of
 * options before the driver and the server are built from them. `BootToHome` prepares the profile
 * and then goes through `Launch`, while `Quit` waits for the backend and restarts the engine. They
 * share `isRunning`, which tells whether there is a game to end.
 */
#include "support/game_test.h"

#include "base/system_clock.h"
#include "engine/audio/audio.h"
#include "engine/os/device.h"
#include "engine/os/display.h"
#include "engine/os/stored_settings.h"
#include "engine/text/label.h"
#include "engine/ui/controls/input_field.h"
#include "game/app/boot/game_manager.h"
#include "game/app/boot/terms_of_conditions_popup.h"
#include "services/backend_client.h"
#include "services/launch_settings.h"
#include "support/local_packages.h"

namespace tarvo {
namespace {

DriverOptions ForWholeGame(DriverOptions options) {
  options.Content = true;
  options.MissingSoundsFail = true;
  if (!options.StartTime) options.StartTime = SystemClock().UtcNow();  // The server goes by the real date.
  options.KeepsUpWithRealTime = true;
  return options;
}

TestServerOptions WithShortTutorial(TestServerOptions options) {
  // `emplace` adds the key only if it is absent, and `.second` tells whether it did. A test with
  // its own "Tutorial 2.0" thus keeps it, and the two lists below are then not added either.
  const bool isShort =
      options.TitleData
          .emplace("Tutorial 2.0", R"([{"Id": "home", "Action": "ScreenTransition", "Value": "Home"}])")
          .second;
  if (isShort) {
    options.TitleData.emplace("ScenesWithOnDemand", "[]");
    options.TitleData.emplace("TutorialAssetBundles", "[]");
  }
  return options;
}

TestServerOptions ForFastMatches(TestServerOptions options) {
  options.FastMatches = true;
  return options;
}

}  // namespace

GameTest::GameTest(TestServerOptions serverOptions, DriverOptions driverOptions)
    : ScreenTest(ForWholeGame(std::move(driverOptions))),
      server(ForFastMatches(WithShortTutorial(std::move(serverOptions)))) {}

void GameTest::BootToHome() {
  Quit();
  FillPackageCache(Device::DataFolder());
  StoredSettings::SetInt(TermsOfConditionsPopup::ACCEPTED_KEY, 1);
  Launch();
  WaitForScreen(ScreenNames::Home);
}

void GameTest::Launch() {
  Quit();
  isRunning = true;
  LaunchSettings::Current().ServerUrl = server.Url();
  LaunchSettings::Current().Verbose = true;
  Scene::Load(GameManager::BOOT_SCENE);
}

void GameTest::Quit() {
  // Clears the flag and tests its old value in one step, so a second call in a row, or one before
  // any `Launch`, does nothing.
  if (!std::exchange(isRunning, false)) return;
  WaitForBackend();
  RestartEngine();
}

void GameTest::SkipSplash() {
  WaitForNode("splash");
  RunFrames(2);
  TapAt(Vec2(Display::Size()) / 2.0f);
  WaitUntilClosed(ScreenNames::Splash);
}

void GameTest::AcceptTerms() {
  Tap("AcceptToggle");
  Tap("AcceptButton");
}

void GameTest::WaitForBackend() {
  WaitUntil([] { return BackendClient::Current().IsIdle(); }, "the backend's answers");
}

std::string GameTest::TextOf(std::string_view name) {
  return Handle<Label>(WaitForNode(name).Get<Label>())->Text();
}

void GameTest::TypeInto(std::string_view field, std::string text) {
  Tap(field);
  // Emptied first, so that the typed text replaces what the field holds instead of joining it.
  Handle<InputField>(WaitForNode(field).Get<InputField>())->SetText("");
  TypeText(std::move(text));
}

void GameTest::WaitForMusic(std::string_view path) {
  WaitUntil(
      [path] {
        const std::vector<std::string> playing = Audio::GetMixer().PlayingEvents();
        return std::ranges::any_of(playing, [path](const std::string& event) {
          // Both prefixes must match, so that a broad `path` such as "event:/" is not satisfied by
          // a sound outside the music folder.
          return event.starts_with("event:/Music/") && event.starts_with(path);
        });
      },
      fmt::format("the music {}", path));
}

void GameTest::AnswerPopup(std::string_view messageKey, std::string_view button) {
  WaitForScreen(ScreenNames::PopupGenericMessage);
  // A mismatch fails the test without ending it, so the button is still pressed.
  EXPECT_EQ(TextOf("popup_generic_message/Message"), UIManager::TranslateTerm(messageKey));
  Tap(fmt::format("popup_generic_message/{}", button));
}

}  // namespace tarvo
