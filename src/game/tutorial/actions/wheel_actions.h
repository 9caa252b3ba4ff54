// The tutorial steps of the player's first prize wheel and first purchase: which wheel the next visit shows,
// whether the lever may be pulled, and waits for the wheel and for the purchase panel.
#pragma once

#include "engine/scene/handle.h"
#include "game/tutorial/tutorial_action.h"

namespace tarvo {

class FortuneWheelScreen;

/// The next wheel visit shows the tutorial wheel of that id.
class SetNextFortuneWheelTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Completes the next time the open wheel enters the state that the value names; empty for None.
class FortuneWheelStateChangeTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  Handle<FortuneWheelScreen> screen;
};

/// Completes when the visit of the open wheel ends, and keeps the wheel screen open for the next step.
class WaitForFortuneWheelFinishedTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  Handle<FortuneWheelScreen> screen;
};

/// "false" keeps the player's hand off the open wheel's lever, "true" gives it back.
class SetFortuneWheelInteractableTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Completes when the shop's purchase panel has settled on its explanation.
class WaitForShopConfirmationReadyTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;
};

}  // namespace tarvo
