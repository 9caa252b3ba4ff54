#pragma once

#include <vector>

#include "core/data/input_action.h"
#include "game/tutorial/tutorial_action.h"

namespace tarvo {

class BattleTouchInputComponent;
class Fields;

struct TutorialWaitForInputData {
  std::vector<tarvocore::InputAction> AllowedInputActions;
  /// Any other input is dropped meanwhile.
  bool WaitForInput = false;

  void Describe(Fields& fields);
};

/// Completes at the end of the frame in which the player makes one of the allowed moves on the board.
class WaitForInputTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  /// True drops the input.
  bool Filter(tarvocore::InputAction action);

  TutorialWaitForInputData inputData;
  bool validInput = false;
  Handle<BattleTouchInputComponent> touchInput;
};

}  // namespace tarvo
