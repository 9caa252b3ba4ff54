#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class TarvoButton;
class Toggle;

/// Asks the player, once, to accept the terms of service. Accepting is the only way to close it.
class TermsOfConditionsPopup : public TarvoScreen {
 public:
  /// The stored setting, which is 1 once they are accepted.
  static constexpr std::string_view ACCEPTED_KEY = "TERMS_AND_CONDITIONS_ACCEPTED";

  void Describe(Fields& fields) override;

  bool AcceptTerms() const { return acceptTerms; }
  void SetAcceptTerms(bool value);
  /// In the system's browser.
  void ShowTermsAndConditions();
  void MarkReadAndClose();

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  Handle<TarvoButton> ContinueButton;
  Handle<Toggle> acceptToggle;
  bool acceptTerms = false;
};

}  // namespace tarvo
