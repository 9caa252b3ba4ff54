#include "engine/scene/behaviour.h"
#include "game/shell/screens/tarvo_screen.h"
#include "game/shell/screens/ui_manager.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

/// Opens the developer screen or the animation test bed once the home screen takes input, when a launch
/// option asks for it. Only a private server is trusted with them: nobody else can be met there.
class DevToolsLauncher : public Component {
 protected:
  void Start() override {
    const auto& settings = LaunchSettings::Current();
    if (!settings.IsPrivateServer || (!settings.OpenDevScreen && !settings.OpenAnimTestBed))
      return SetEnabled(false);
    StartRoutine(OpenWhenHome(settings.OpenAnimTestBed ? ScreenNames::AnimTestBed : ScreenNames::DevScreen));
  }

 private:
  static Routine OpenWhenHome(ScreenNames screen) {
    co_await Until([] {
      const TarvoScreen* home = UIManager::instance()->GetScreen(ScreenNames::Home);
      return home && home->IsInteractable();
    });
    UIManager::instance()->ShowScreen(screen, {});
  }
};

const RegisterComponent<DevToolsLauncher> REGISTRATION("DevToolsLauncher");

}  // namespace
}  // namespace tarvo
