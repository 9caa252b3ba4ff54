#include "game/hud/effects/clickable_object.h"

namespace tarvo {

const RegisterComponent<ClickableObject> REGISTRATION("ClickableObject");

}  // namespace tarvo
