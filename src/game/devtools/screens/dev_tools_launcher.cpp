#include "engine/scene/behaviour.h"
#include "game/shell/screens/tarvo_screen.h"
#include "game/shell/screens/ui_manager.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

/// Opens the developer screen or the animation test bed once the home screen takes input, when a launch
/// option asks for it. Only a private server is trusted with them, since nobody else can be met there: on
/// another the test bed shows only its error panel, and a notice says why the developer screen stays shut.
class DevToolsLauncher : public Component {
 public:
  static constexpr std::string_view NEEDS_PRIVATE_SERVER = "The developer screen needs a private server.";

 protected:
  void Start() override {
    const auto& settings = LaunchSettings::Current();
    if (!settings.OpenDevScreen && !settings.OpenAnimTestBed) return SetEnabled(false);
    StartRoutine(OpenWhenHome(settings.OpenAnimTestBed, settings.IsPrivateServer));
  }

 private:
  static Routine OpenWhenHome(bool testBed, bool isPrivateServer) {
    co_await Until([] {
      const TarvoScreen* home = UIManager::instance()->GetScreen(ScreenNames::Home);
      return home && home->IsInteractable();
    });
    if (testBed) {
      UIManager::instance()->ShowScreen(ScreenNames::AnimTestBed, {});
    } else if (isPrivateServer) {
      UIManager::instance()->ShowScreen(ScreenNames::DevScreen, {});
    } else {
      UIManager::instance()->ShowMessagePopup("", std::string(NEEDS_PRIVATE_SERVER), "Ok");
    }
  }
};

const RegisterComponent<DevToolsLauncher> REGISTRATION("DevToolsLauncher");

}  // namespace
}  // namespace tarvo
