/*
 * Shows or hides a number together with the node behind it, and writes the number as decimal text.
 */
#include "game/battle/board/digital_numbers_controller.h"

#include "engine/text/label.h"

namespace tarvo {
namespace {

const RegisterComponent<DigitalNumbersController> REGISTRATION("DigitalNumbersController");

}  // namespace

void DigitalNumbersController::Describe(Fields& fields) {
  fields.Required("numberText", numberText);
  fields.Required("GarbageCage", GarbageCage);
}

void DigitalNumbersController::Activate(bool active) {
  GetNode().SetActive(active);
  GarbageCage->SetActive(active);
}

// Switches on the label's node only; this component's own node and `GarbageCage` change through
// `Activate`.
void DigitalNumbersController::SetNumber(int number) {
  numberText->GetNode().SetActive(true);
  numberText->SetText(std::to_string(number));
}

}  // namespace tarvo
