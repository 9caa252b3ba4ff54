#pragma once

#include "game/battle/events/animation_state_event.h"

namespace tarvo {

/// The moment at which an attack lands: its health changes reach the characters, and the referee is told to
/// apply its effect. Every state that attacks has exactly one.
class TriggerEffectEventType : public AnimationStateEventPayload<TriggerEffectEventType> {
 public:
  void Invoke(AnimationStateEventController& controller, int stateNameHash,
              const AnimationStateEvent& animEvent) const override;
};

}  // namespace tarvo
