// The tutorial steps that open screens and wait for them.
#pragma once

#include "game/tutorial/tutorial_action.h"

namespace tarvo {

class TarvoScreen;

/// Opens the screen of a `ScreenData` or a bare name, and completes when it is set up.
class GoToScreenTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Completes when the named screen takes input.
class WaitForScreenTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Opens the screen of a `ScreenData`, and completes when it closes.
class ShowPopupTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Completes when the named screen closes; never, unless it exists when the step begins.
class WaitForScreenClosedTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Plays the narrative sequence of that id, and completes when it is over.
class ShowNarrativeSequenceTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;
};

/// Asks for a display name on the log-in screen, and completes when that screen closes.
class ChoosePlayerNameTutorialAction : public TutorialAction {
 public:
  /// Turns the log-in screen, once it is set up, to its panel for the tutorial's name. The log-in screen,
  /// which stands above the tutorial, fills it in; unset, the screen opens at its first panel.
  static inline void (*ShowNamePanel)(TarvoScreen& login) = nullptr;

  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

}  // namespace tarvo
