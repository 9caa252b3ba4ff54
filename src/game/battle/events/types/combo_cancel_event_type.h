#pragma once

#include "game/battle/events/animation_state_event.h"

namespace tarvo {

/// The moment from which the character's next queued attack may cut this one short. It must come after the
/// state's effect trigger.
class ComboCancelEventType : public AnimationStateEventPayload<ComboCancelEventType> {
 public:
  void Invoke(AnimationStateEventController& controller, int stateNameHash,
              const AnimationStateEvent& animEvent) const override;
};

}  // namespace tarvo
