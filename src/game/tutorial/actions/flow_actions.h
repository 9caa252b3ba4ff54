// The tutorial steps that hold a sequence back, and those that switch ways of leaving it on and off.
#pragma once

#include "engine/scene/event.h"
#include "game/tutorial/tutorial_action.h"

namespace tarvo {

class Button;

/// Completes after that many seconds; at once for anything but a positive number.
class WaitForSecondsTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Completes when the button of a `TutorialButtonClickParameters` is pressed; at once when there is none.
class WaitForButtonClickTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  void SetAuthoredListenersEnabled(bool enabled);

  Handle<Button> button;
  bool mutesAuthoredListeners = false;
};

/// Completes at once if the player has finished that many online battles, and otherwise never.
class CheckNumberOfBattlesTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// "false" keeps the status bar from taking input, and "true" allows it again.
class ToggleStatusHudInteractabilityTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// "false" switches the back key off while a tutorial runs, and "true" on again.
class BlockBackButtonFunctionalityTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

}  // namespace tarvo
