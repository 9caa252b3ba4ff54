/*
 * Turns the texts set in a template into a `PopupRequest` and hands it to `UIManager`. Code can
 * pass actions along; the template's handler passes none.
 */
#include "game/shell/popups/show_generic_popup_component.h"

#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<ShowGenericPopupComponent> REGISTRATION("ShowGenericPopupComponent");

}  // namespace

void ShowGenericPopupComponent::Describe(Fields& fields) {
  fields.Optional("Title", Title);
  fields.Optional("Body", Body);
  fields.Optional("Button1Text", Button1Text);
  fields.Optional("Button2Text", Button2Text);
  // The types are spelled out to choose the overload without parameters, as `ShowPopup` has two.
  fields.Handler<ShowGenericPopupComponent, void>("ShowPopup", &ShowGenericPopupComponent::ShowPopup);
}

void ShowGenericPopupComponent::ShowPopup(Action onButton1, Action onButton2, Action onClose) {
  PopupRequest request{.Title = Title, .Message = Body, .OnClose = std::move(onClose)};
  // A button without text loses its action too: if only `Button1Text` is set, `onButton2` is
  // dropped.
  if (!Button1Text.empty()) request.Accept = {Button1Text, std::move(onButton1)};
  if (!Button2Text.empty()) request.Cancel = {Button2Text, std::move(onButton2)};
  UIManager::instance()->ShowGenericPopup(std::move(request));
}

}  // namespace tarvo
