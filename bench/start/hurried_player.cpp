// Starts the game as `tarvo` does, off screen, on the profile named by its one argument. It taps the logos
// away, and prints a line and ends once a tap on the home screen would reach its buttons. The terms count as
// accepted.
#include "engine/input/input.h"
#include "engine/os/display.h"
#include "engine/os/stored_settings.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/boot/game_manager.h"
#include "game/shell/boot/terms_of_conditions_popup.h"
#include "game/shell/screens/ui_manager.h"
#include "services/launch_settings.h"
#include "services/private_server.h"

namespace tarvo {
namespace {

/// A tap on its first mode button would reach the button, and the button would act on it.
bool TakesTaps(const TarvoScreen* home) {
  const Node* button = home ? home->GetNode().FindDescendant("WorldTourButton") : nullptr;
  if (!button || !home->IsInteractable()) return false;
  const auto* control = button->Get<Selectable>();
  const Node* hit = EventSystem::Raycast(button->Get<RectTransform>()->ScreenRect().Center()).Target;
  return control && control->CanInteract() && hit && hit->IsChildOf(*button);
}

void PlayFrame() {
  const auto ui = UIManager::instance();
  if (ui->IsShowing(ScreenNames::Splash) && !Input::HasQueued()) {
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
      Input::QueueTouch(0, phase, Vec2(Display::Size()) / 2.0f);
    }
  }

  if (!TakesTaps(ui->GetScreen(ScreenNames::Home))) return;
  std::puts("home");
  std::fflush(stdout);
  Engine::Quit();
}

void Play(const std::filesystem::path& profile) {
  PrivateServer server(profile);
  Engine engine({.Graphics = GraphicsMode::Offscreen,
                 .ProfileFolder = profile,
                 .ContentFolder = Engine::DefaultContentFolder()});
  LaunchSettings::Current().ServerUrl = server.WaitForUrl();
  StoredSettings::SetInt(TermsOfConditionsPopup::ACCEPTED_KEY, 1);
  Scene::Load(GameManager::BOOT_SCENE);
  Engine::On(Phase::FrameEnded).Subscribe(PlayFrame);
  engine.Run();
}

}  // namespace
}  // namespace tarvo

int main(int argumentCount, char** arguments) {
  if (argumentCount != 2) return 2;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  tarvo::Play(arguments[1]);
}
