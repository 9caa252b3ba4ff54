#pragma once

#include "engine/anim/curve.h"
#include "game/battle/events/animation_state_event.h"

namespace tarvo {

/// Shakes the battle's camera, in real time.
class CameraShakeEventType : public AnimationStateEventPayload<CameraShakeEventType> {
 public:
  void Describe(Fields& fields) override;
  void Invoke(AnimationStateEventController& controller, int stateNameHash,
              const AnimationStateEvent& animEvent) const override;

  float duration = 1;
  /// Metres over the shake, from 0 to 1.
  Curve xCurve;
  Curve yCurve;
  Curve zCurve;
};

}  // namespace tarvo
