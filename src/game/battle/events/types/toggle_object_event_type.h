#pragma once

#include "game/battle/events/animation_state_event.h"

namespace tarvo {

/// Switches parts of the model on and off by name. One that is in both lists ends up off.
class ToggleObjectEventType : public AnimationStateEventPayload<ToggleObjectEventType> {
 public:
  void Describe(Fields& fields) override;
  void Invoke(AnimationStateEventController& controller, int stateNameHash,
              const AnimationStateEvent& animEvent) const override;

  std::vector<std::string> enabledObjects;
  std::vector<std::string> disabledObjects;
};

}  // namespace tarvo
