/*
 * Shows a cover with an optional message, which is emptied at each showing.
 */
#include "game/shell/screens/loading_screen.h"

#include "engine/text/label.h"

namespace tarvo {
namespace {

const RegisterComponent<LoadingScreen> REGISTRATION("LoadingScreen");

}  // namespace

void LoadingScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Optional("mainMessageText", mainMessageText);
}

void LoadingScreen::SetMainMessage(std::string message) {
  // The label is optional in the template; without it the message is dropped.
  if (mainMessageText) mainMessageText->SetText(std::move(message));
}

Routine LoadingScreen::Init(ScreenOptions) {
  // Otherwise the message of the previous showing would still be there.
  SetMainMessage("");
  co_await NextFrame();
}

}  // namespace tarvo
