// Starts the game as `tarvo` does, off screen, on the profile named by its one argument, and taps the logos
// away; the terms count as accepted. A player still in the tutorial is hurried to the first screen after the
// logos that a tap would act on: it prints "first" there, then finishes the tutorial and its tips as a
// player past them has, and ends once that is saved. A player past the tutorial is hurried home: it prints
// "home" and ends once a tap on the home screen would reach its buttons.
#include <cstdio>

#include "engine/input/input.h"
#include "engine/os/display.h"
#include "engine/os/stored_settings.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/app/boot/game_manager.h"
#include "game/app/boot/terms_of_conditions_popup.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_manager.h"
#include "services/launch_settings.h"
#include "services/private_server.h"

namespace tarvo {
namespace {

enum class Stage { Starting, FinishingTutorial, Done };

Stage stage = Stage::Starting;

/// A tap on the middle of the control would reach it, and it would act on it.
bool TakesTaps(const Selectable& control) {
  const auto* rect = control.Get<RectTransform>();
  const Node* hit = rect ? EventSystem::Raycast(rect->ScreenRect().Center()).Target : nullptr;
  return control.CanInteract() && hit && hit->IsChildOf(control.GetNode());
}

/// The home screen's first mode button takes taps.
bool IsHomeUsable(const TarvoScreen* home) {
  Node* button = home ? home->GetNode().FindDescendant("WorldTourButton") : nullptr;
  const auto* control = button ? button->Get<Selectable>() : nullptr;
  return control && home->IsInteractable() && TakesTaps(*control);
}

/// The screen in front, past the logos, has a control that takes taps.
bool IsFirstScreenUsable(TarvoScreen* screen) {
  if (!screen || screen->ScreenName == ScreenNames::Splash || !screen->IsInteractable()) return false;
  for (const Selectable* control : screen->GetNode().GetAllInChildren<Selectable>()) {
    if (TakesTaps(*control)) return true;
  }
  return false;
}

void Report(const char* what) {
  std::puts(what);
  std::fflush(stdout);
}

/// Saves every sequence of the script as finished, the tips' among them.
void FinishTutorial() {
  stage = Stage::FinishingTutorial;
  auto steps = PlayFabManager::instance()->GetTitleData<std::vector<Tutorial>>("Tutorial 2.0");
  if (!steps) steps.emplace();
  CompletedTutorial& progress = PlayFabUserData::instance()->CompletedTutorial;
  for (const Tutorial& step : *steps) {
    if (step.IsMainTutorial()) {
      progress.SetMainTutorialCompleted(step.TutorialSequence);
    } else {
      progress.SetOnDemandTutorialCompleted(step.TutorialSequence);
    }
  }
  const auto end = [] {
    stage = Stage::Done;
    Engine::Quit();
  };
  PlayFabUserData::instance()->SetCompletedTutorial(end, [] {
    Report("the tutorial could not be saved");
    Engine::Quit();
  });
}

void PlayFrame() {
  if (stage != Stage::Starting) return;
  const auto ui = UIManager::instance();
  if (ui->IsShowing(ScreenNames::Splash) && !Input::HasQueued()) {
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
      Input::QueueTouch(0, phase, Vec2(Display::Size()) / 2.0f);
    }
  }

  const auto tutorial = TutorialManager::instance();
  if (!tutorial || !tutorial->TutorialInitialized) return;
  if (tutorial->HasCompletedMainTutorial()) {
    if (!IsHomeUsable(ui->GetScreen(ScreenNames::Home))) return;
    Report("home");
    stage = Stage::Done;
    Engine::Quit();
  } else if (IsFirstScreenUsable(ui->CurrentActiveScreen())) {
    Report("first");
    FinishTutorial();
  }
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
