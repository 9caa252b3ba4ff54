/*
 * Opens the screen chosen in its fields when the `GotoScreen` handler is called.
 */
#include "game/shell/screens/navigate_component.h"

#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<NavigateComponent> REGISTRATION("NavigateComponent");

}  // namespace

void NavigateComponent::Describe(Fields& fields) {
  // Both fields are optional, and a template needs to set only one. With neither, `ShowScreen` is
  // given `ScreenNames::None`.
  fields.Optional("ScreenName", ScreenName);
  fields.Optional("CustomScreen", CustomScreen);
  fields.Handler("GotoScreen", &NavigateComponent::GotoScreen);
}

void NavigateComponent::GotoScreen() {
  if (CustomScreen) return UIManager::instance()->ShowScreen(*CustomScreen);
  UIManager::instance()->ShowScreen(ScreenName);
}

}  // namespace tarvo
