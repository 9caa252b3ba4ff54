/*
 * Switches the cloth off on creation and restores its earlier state after a delay.
 */
#include "game/battle/rendering/enable_cloth_after_time.h"

namespace tarvo {

const RegisterComponent<EnableClothAfterTime> REGISTRATION("EnableClothAfterTime");

void EnableClothAfterTime::Describe(Fields& fields) {
  fields.Optional("delayBeforeEnable", delayBeforeEnable);
}

void EnableClothAfterTime::OnCreate() {
  cloth = GetNode().GetByTypeName("Cloth");
  if (!cloth) return;
  // Kept so that a cloth which began disabled stays so.
  initialState = cloth->IsEnabled();
  cloth->SetEnabled(false);
  StartRoutine(EnableAfterDelay(delayBeforeEnable));
}

Routine EnableClothAfterTime::EnableAfterDelay(float delay) {
  co_await Seconds(delay);
  // The cloth may have gone during the wait.
  if (cloth) cloth->SetEnabled(initialState);
}

}  // namespace tarvo
