/*
 * Switches one dialog between an offer to retry and a wait for the outcome. The popup decides
 * nothing itself: a press goes to `OnClickAction`, whose owner calls `TryToConnect` and, after a
 * failure, `Reset`.
 */
#include "game/shell/network/disconnection_popup.h"

#include "engine/text/label.h"

namespace tarvo {
namespace {

const RegisterComponent<DisconnectionPopup> REGISTRATION("DisconnectionPopup");

constexpr const char* GAME_TITLE = "Tarvo";

}  // namespace

void DisconnectionPopup::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("TitleText", TitleText);
  fields.Required("MessageText", MessageText);
  fields.Required("ButtonText", ButtonText);
  fields.Required("ActionButton", ActionButton);
  fields.Required("spinner", spinner);
  fields.Handler("OnClick", &DisconnectionPopup::OnClick);
}

Routine DisconnectionPopup::Init(ScreenOptions) {
  // Each showing starts with the offer, whatever look the popup had before.
  Reset();
  co_await NextFrame();
}

void DisconnectionPopup::Reset() {
  TitleText->SetTerm(GAME_TITLE);
  MessageText->SetTerm("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_DISCONNECTED");
  ButtonText->SetTerm("IDS_TARVO_D01_UI_SYSTEMS_BTN_RETRY");
  ActionButton->SetActive(true);
  spinner->SetActive(false);
}

void DisconnectionPopup::TryToConnect() {
  MessageText->SetTerm("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_DISCONNECTED_RETRY");
  // With the button hidden, no second retry can be pressed while one runs.
  ActionButton->SetActive(false);
  spinner->SetActive(true);
}

void DisconnectionPopup::OnClick() {
  // Until an action has been set, a press does nothing.
  if (OnClickAction) OnClickAction();
}

}  // namespace tarvo
