/*
 * Registers a component that holds one number, which the scene's data may set.
 */
#include "game/shell/controls/tab_container.h"

namespace tarvo {
namespace {

const RegisterComponent<TabContainer> REGISTRATION("TabContainer");

}  // namespace

void TabContainer::Describe(Fields& fields) {
  fields.Optional("numberOfTabs", numberOfTabs);
}

}  // namespace tarvo
