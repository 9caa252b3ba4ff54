/*
 * Holds a tutorial step until a touch on the battle board gives one of the allowed actions.
 * ExecuteAction hangs Filter on the battle screen's touch component and then looks at validInput
 * once per frame, while Filter sets that flag from the input side.
 */
#include "game/tutorial/actions/wait_for_input_action.h"

#include "core/data/constants.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/board/input/battle_touch_input_component.h"
#include "game/board/rules/puzzle_controller.h"
#include "game/shell/screens/ui_manager.h"
#include "game/tutorial/actions/step_values.h"

namespace tarvo {

void TutorialWaitForInputData::Describe(Fields& fields) {
  fields.Required("AllowedInputActions", AllowedInputActions);
  fields.Optional("WaitForInput", WaitForInput);
}

Routine WaitForInputTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  // A true left over from an earlier run of the same action would end the loop below at once.
  validInput = false;
  const auto data = ParseStepValue<TutorialWaitForInputData>(value);
  if (!data) co_return;
  inputData = *data;

  const PuzzleClient* client = BattleManager::instance()->GetPuzzleClient();
  PuzzleController* board = client ? client->GetPuzzleController(tarvocore::PlayerIndex::One) : nullptr;
  if (board) board->CancelGemDrop();
  if (const auto* battleHud = UIManager::instance()->GetScreen<BattleHud>(ScreenNames::Battle)) {
    touchInput = battleHud->battleTouchComponent;
    touchInput->CheckIfTutorialBlocks.Add(*this,
                                          [this](tarvocore::InputAction action) { return Filter(action); });
  }

  while (!validInput)
    co_await EndOfFrame();
  onStepCompleted();
}

bool WaitForInputTutorialAction::Filter(tarvocore::InputAction action) {
  // Each call overwrites the flag, so the filter comes off at the first allowed action. Otherwise
  // a second input in the same frame could set it back to false before the routine has seen it.
  validInput = std::ranges::count(inputData.AllowedInputActions, action) > 0;
  if (validInput) StopAction();
  // Without WaitForInput a disallowed action still goes through, and the step goes on waiting.
  return inputData.WaitForInput && !validInput;
}

void WaitForInputTutorialAction::StopAction() {
  if (touchInput) touchInput->CheckIfTutorialBlocks.Remove(*this);
}

}  // namespace tarvo
