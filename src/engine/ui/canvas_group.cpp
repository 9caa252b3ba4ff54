/*
 * Multiplies its opacity into the draw state on the way down the tree, and finds out on the way up
 * whether a node is locked.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/behaviour.h"

namespace tarvo {
namespace {

const RegisterComponent<CanvasGroup> REGISTRATION("CanvasGroup");

}  // namespace

bool CanvasGroup::AllowsInteraction(const Node& node) {
  for (const Node* above = &node; above; above = above->Parent()) {
    const auto* group = above->Get<CanvasGroup>();
    // One locked group is enough, whatever the groups nearer to the node allow.
    if (group && group->IsEnabled() && !group->Interactable) return false;
  }
  return true;
}

void CanvasGroup::Describe(Fields& fields) {
  fields.Optional("alpha", Alpha);
  fields.Optional("interactable", Interactable);
  fields.Optional("blocksRaycasts", BlocksRaycasts);
}

void CanvasGroup::Modify(DrawState& state, const DrawList&) const {
  // Nested groups multiply: 0.5 within 0.5 leaves 0.25.
  state.Tint.a *= Clamp01(Alpha);
}

}  // namespace tarvo
