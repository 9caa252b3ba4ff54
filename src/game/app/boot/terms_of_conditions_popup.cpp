/*
 * Keeps the way on shut until the player has accepted. SetAcceptTerms is where the answer changes,
 * and it moves the flag, the toggle and the button together; Init calls it with false, so the
 * popup opens unaccepted. MarkReadAndClose then stores the acceptance and closes the popup.
 */
#include "game/app/boot/terms_of_conditions_popup.h"

#include "core/data/constants.h"
#include "engine/os/device.h"
#include "engine/os/stored_settings.h"
#include "engine/ui/controls/toggle.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/support/page_link.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

const RegisterComponent<TermsOfConditionsPopup> REGISTRATION("TermsOfConditionsPopup");

}  // namespace

void TermsOfConditionsPopup::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("ContinueButton", ContinueButton);
  fields.Required("acceptToggle", acceptToggle);
  fields.Handler("SetAcceptTerms", &TermsOfConditionsPopup::SetAcceptTerms);
  fields.Handler("ShowTermsAndConditions", &TermsOfConditionsPopup::ShowTermsAndConditions);
  fields.Handler("MarkReadAndClose", &TermsOfConditionsPopup::MarkReadAndClose);
}

Routine TermsOfConditionsPopup::Init(ScreenOptions) {
  SetAcceptTerms(false);
  co_await NextFrame();
}

void TermsOfConditionsPopup::SetAcceptTerms(bool value) {
  acceptTerms = value;
  // Without notifying, since a change reported by the toggle could call this method again.
  acceptToggle->SetOnWithoutNotify(value);
  ContinueButton->SetInteractable(value);
}

void TermsOfConditionsPopup::ShowTermsAndConditions() {
  using namespace tarvocore::Constants;
  // Any platform other than iOS gets the Android page.
  const bool isIos = Device::Facts().Platform == Platform::iOS;
  PageLink::Open("IDS_TARVO_D01_UI_PAGE_TERMS",
                 LaunchSettings::Current().UrlOf(isIos ? TERMS_AND_CONDITIONS_IOS_URL
                                                       : TERMS_AND_CONDITIONS_ANDROID_URL));
}

void TermsOfConditionsPopup::MarkReadAndClose() {
  // Stored before the exit, so whatever reacts to the closing already finds the 1.
  StoredSettings::SetInt(ACCEPTED_KEY, 1);
  Exit();
}

}  // namespace tarvo
