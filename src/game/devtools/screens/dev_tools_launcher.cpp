#include "engine/input/input.h"
#include "engine/scene/behaviour.h"
#include "game/shell/screens/tarvo_screen.h"
#include "game/shell/screens/ui_manager.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

/// Opens the developer screen or the animation test bed once the home screen takes input, when a launch
/// option asks for it, and again at F12 whenever the home screen is the one that takes input. Only a private
/// server is trusted with them, since nobody else can be met there: on another the test bed shows only its
/// error panel, and a notice says why the developer screen stays shut.
class DevToolsLauncher : public Component {
 public:
  static constexpr std::string_view NEEDS_PRIVATE_SERVER = "The developer screen needs a private server.";
  static constexpr Key REOPEN_KEY = Key::F12;

 protected:
  void Start() override {
    const auto& settings = LaunchSettings::Current();
    if (!settings.OpenDevScreen && !settings.OpenAnimTestBed) return SetEnabled(false);
    StartRoutine(OpenWhenHome());
  }

  void Update() override {
    // Not over a battle or another screen: the tool would take the arena from under it.
    if (isOpening || !Input::WasReleased(REOPEN_KEY) || !IsHomeInFront()) return;
    Open();
  }

 private:
  static bool IsHomeInFront() {
    const TarvoScreen* home = UIManager::instance()->GetScreen(ScreenNames::Home);
    return home && home->IsInteractable() &&
           UIManager::instance()->CurrentInteractableScreenName() == ScreenNames::Home;
  }

  Routine OpenWhenHome() {
    isOpening = true;
    co_await Until([] {
      const TarvoScreen* home = UIManager::instance()->GetScreen(ScreenNames::Home);
      return home && home->IsInteractable();
    });
    isOpening = false;
    Open();
  }

  static void Open() {
    const auto& settings = LaunchSettings::Current();
    if (settings.OpenAnimTestBed) {
      UIManager::instance()->ShowScreen(ScreenNames::AnimTestBed, {});
    } else if (settings.IsPrivateServer) {
      UIManager::instance()->ShowScreen(ScreenNames::DevScreen, {});
    } else {
      UIManager::instance()->ShowMessagePopup("", std::string(NEEDS_PRIVATE_SERVER), "Ok");
    }
  }

  bool isOpening = false;
};

const RegisterComponent<DevToolsLauncher> REGISTRATION("DevToolsLauncher");

}  // namespace
}  // namespace tarvo
