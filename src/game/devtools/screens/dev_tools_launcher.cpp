#include "engine/scene/behaviour.h"
#include "game/shell/screens/tarvo_screen.h"
#include "game/shell/screens/ui_manager.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

/// Opens the developer screen once the home screen takes input, when a launch option asks for it. Only a
/// private server is trusted with it: nobody else can be met there.
class DevToolsLauncher : public Component {
 protected:
  void Start() override {
    const auto& settings = LaunchSettings::Current();
    if (!settings.OpenDevScreen || !settings.IsPrivateServer) return SetEnabled(false);
    StartRoutine(OpenWhenHome());
  }

 private:
  static Routine OpenWhenHome() {
    co_await Until([] {
      const TarvoScreen* home = UIManager::instance()->GetScreen(ScreenNames::Home);
      return home && home->IsInteractable();
    });
    UIManager::instance()->ShowScreen(ScreenNames::DevScreen, {});
  }
};

const RegisterComponent<DevToolsLauncher> REGISTRATION("DevToolsLauncher");

}  // namespace
}  // namespace tarvo
