/*
 * Registers a graphic that is a raycast target from its construction on, with no further setup.
 */
#include "game/shell/guidance/block_raycast_ui_element.h"

#include "engine/scene/behaviour.h"

namespace tarvo {
namespace {

const RegisterComponent<BlockRaycastUIElement> REGISTRATION("BlockRaycastUIElement");

}  // namespace

BlockRaycastUIElement::BlockRaycastUIElement() {
  SetRaycastTarget(true);
}

}  // namespace tarvo
