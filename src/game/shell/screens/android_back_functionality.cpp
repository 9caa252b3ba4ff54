/*
 * Turns a press of the back key into one action for the whole game. Every component of this kind
 * sees the press, but the first to update in that frame claims it through the shared
 * `LastBackPress`. It then checks whether the key is allowed, and either offers to minimise the
 * game or searches all the components for a button to press.
 */
#include "game/shell/screens/android_back_functionality.h"

#include <ranges>

#include "engine/input/input.h"
#include "engine/os/window.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls/button.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<AndroidBackFunctionality> REGISTRATION("AndroidBackFunctionality");

// One instance is shared by all the components through `Engine::Service`. It starts at -1, which
// matches no frame.
struct LastBackPress {
  std::int64_t Frame = -1;
};

bool IsBackKeyAllowed(const UIManager& ui) {
  if (ui.IsInGameplayOrMatchmaking() || ui.IsScreenLoading() || Input::IsTextEntryActive()) return false;
  const auto tutorial = TutorialState::instance();
  // The tutorial's flag counts only while a tutorial runs; otherwise the key is allowed.
  return !tutorial || !tutorial->IsRunningTutorial() || tutorial->ShouldAllowBackButtonFunctionality;
}

void OfferToMinimize(UIManager& ui) {
  ui.ShowYesNoPopup(UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_MINIMIZEAPP"),
                    UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_MINIMIZEAPP"),
                    UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEMS_BTN_OK"),
                    &AndroidBackFunctionality::MinimizeApp,
                    UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEMS_BTN_CANCEL"));
}

void PressBackButton() {
  const auto candidates = Scene::FindComponents<AndroidBackFunctionality>();
  for (const auto* back : std::views::reverse(candidates)) {
    const auto* button = back->Get<Button>();
    // A button that is disabled or takes no input is passed over, and the search goes on to the
    // one before it.
    if (back->IsEnabled() && button && button->CanInteract()) return button->onClick.Raise();
  }
}

}  // namespace

void AndroidBackFunctionality::MinimizeApp() {
  if (Window* window = Engine::GetWindow()) window->Minimize();
}

void AndroidBackFunctionality::Update() {
  if (!Input::WasButtonPressed("Cancel")) return;
  // The first to see the press acts for all: closing one screen makes the next one's button answer at once.
  if (std::exchange(Engine::Service<LastBackPress>().Frame, Time::FrameCount()) == Time::FrameCount()) return;

  UIManager& ui = *UIManager::instance();
  // The press is already claimed here, so a refusal holds for the other components in this frame
  // as well.
  if (!IsBackKeyAllowed(ui)) return;
  const TarvoScreen* active = ui.CurrentActiveScreen();
  // The null test comes first: with no active screen and no home screen, the two pointers would be
  // equal. A home screen that takes no input falls through to the button search.
  if (active && active == ui.GetScreen(ScreenNames::Home) && active->IsInteractable())
    return OfferToMinimize(ui);
  PressBackButton();
}

}  // namespace tarvo
