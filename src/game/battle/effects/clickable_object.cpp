/*
 * Registers the component that forwards clicks, under the name "ClickableObject".
 */
#include "game/battle/effects/clickable_object.h"

namespace tarvo {

const RegisterComponent<ClickableObject> REGISTRATION("ClickableObject");

}  // namespace tarvo
