/*
 * Registers a component that does nothing itself and fills its node list from the `References`
 * field.
 */
#include "game/shell/widgets/referencer_component.h"

namespace tarvo {
namespace {

const RegisterComponent<ReferencerComponent> REGISTRATION("ReferencerComponent");

}  // namespace

void ReferencerComponent::Describe(Fields& fields) {
  fields.Optional("References", References);
}

}  // namespace tarvo
