/*
 * Looks up parts by name below the controller's node and sets them active or inactive. Nothing is
 * restored when the state ends, so a part stays as it is until something else switches it.
 */
#include "game/battle/events/types/toggle_object_event_type.h"

#include "game/battle/events/animation_state_event_controller.h"
#include "game/shell/utils/transform_extensions.h"

namespace tarvo {
namespace {

void ToggleObjects(const std::vector<std::string>& names, const Node& root, bool active) {
  for (const std::string& name : names) {
    // An empty or unknown name is passed over, and the rest of the list still applies.
    Node* part = name.empty() ? nullptr : TransformExtensions::FindInHierarchy(root, name);
    if (part) part->SetActive(active);
  }
}

}  // namespace

void ToggleObjectEventType::Describe(Fields& fields) {
  fields.Optional("enabledObjects", enabledObjects);
  fields.Optional("disabledObjects", disabledObjects);
}

void ToggleObjectEventType::Invoke(AnimationStateEventController& controller, int,
                                   const AnimationStateEvent&) const {
  ToggleObjects(enabledObjects, controller.GetNode(), true);
  ToggleObjects(disabledObjects, controller.GetNode(), false);
}

}  // namespace tarvo
