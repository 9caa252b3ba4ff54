/*
 * Plays the closing title of a tutorial and then its lines one at a time, and shows a popup with
 * two translated texts. The first screen hides its lines and button in Init; an exit from a title
 * state leads through EnableButton to ShowTexts, which brings the button back last. The starter
 * pack request runs beside this, and its errors go to the log without holding up the screen. The
 * popup takes its text keys from the screen options by position.
 */
#include "game/tutorial/screens/tutorial_complete_screens.h"

#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/transitions/generic_animation_callback.h"
#include "game/shell/utils/console_log.h"
#include "services/backend_client.h"

namespace tarvo {
namespace {

const RegisterComponent<TutorialCompleteScreen> COMPLETE_REGISTRATION("TutorialCompleteScreen");
const RegisterComponent<TutorialSupportUnlockedPopup> SUPPORT_REGISTRATION("TutorialSupportUnlockedPopup");

}  // namespace

void TutorialCompleteScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Optional("TextAnimator", TextAnimator);
  fields.Required("ContinueButton", ContinueButton);
  fields.Optional("animatorCallback", animatorCallback);
  fields.Optional("TextsToShow", TextsToShow);
}

Routine TutorialCompleteScreen::Init(ScreenOptions) {
  for (const Handle<Animator>& text : TextsToShow) {
    if (text) text->GetNode().SetActive(false);
  }
  ContinueButton->SetActive(false);
  // Subscribed before the trigger below, so that the exit cannot come before anyone listens.
  // Unsubscribing first leaves one subscription however often Init runs.
  if (animatorCallback) {
    animatorCallback->onStateExit.Unsubscribe(this);
    animatorCallback->onStateExit.Subscribe(this, &TutorialCompleteScreen::EnableButton);
  }
  if (TextAnimator) TextAnimator->SetTrigger("Start");
  RequestActivationOfStarterPack();
  co_await NextFrame();
  // Without a title animation to wait for, the lines come at once rather than never.
  if (!animatorCallback) StartRoutine(ShowTexts());
}

void TutorialCompleteScreen::EnableButton(int, int) {
  // One exit is enough: a later one would start the lines again over those already showing.
  animatorCallback->onStateExit.Unsubscribe(this);
  StartRoutine(ShowTexts());
}

Routine TutorialCompleteScreen::ShowTexts() {
  for (const Handle<Animator>& text : TextsToShow) {
    if (!text) continue;
    text->GetNode().SetActive(true);
    // Each line holds back the next for the length of its current state, so lines of 1 s and 2 s
    // bring the button after about 3 s.
    co_await Seconds(text->CurrentState(0).Length);
  }
  ContinueButton->SetActive(true);
}

void TutorialCompleteScreen::RequestActivationOfStarterPack() {
  BackendClient::Current().ExecuteCloudScript(
      {"activateStarterPack"},
      [](const CloudScriptReply& reply) {
        // A reply can arrive and still carry an error of the script itself; the second callback
        // takes requests that failed altogether.
        if (!reply.Error) return;
        ConsoleLog::PrintLine(
            fmt::format("Error activating starter pack: [{}] {}", reply.Error->Error, reply.Error->Message),
            Utils::LogLevel::Error);
      },
      [](const BackendError& error) {
        ConsoleLog::PrintLine(
            fmt::format("Error activating starter pack: [{}] {}", EnumName(error.Code), error.Message),
            Utils::LogLevel::Error);
      });
}

void TutorialSupportUnlockedPopup::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Optional("descriptionLabel", descriptionLabel);
  fields.Optional("subtitleLabel", subtitleLabel);
}

Routine TutorialSupportUnlockedPopup::Init(ScreenOptions options) {
  std::string descriptionKey;
  std::string subtitleKey;
  // Both keys or neither: with a single option both stay empty, and the labels are cleared.
  if (options.Count() >= 2) {
    if (const auto* key = options.Find<std::string>(0)) descriptionKey = *key;
    if (const auto* key = options.Find<std::string>(1)) subtitleKey = *key;
  }
  const auto translate = [](const std::string& key) {
    return key.empty() ? std::string() : UIManager::TranslateTerm(key);
  };
  if (descriptionLabel) descriptionLabel->SetText(translate(descriptionKey));
  if (subtitleLabel) subtitleLabel->SetText(translate(subtitleKey));
  co_await NextFrame();
}

}  // namespace tarvo
