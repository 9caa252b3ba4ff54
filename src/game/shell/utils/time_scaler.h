#pragma once

#include "engine/scene/event.h"

namespace tarvo {

/// The game's way to change the time scale: within bounds, and announced.
class TimeScaler {
 public:
  static constexpr float DEFAULT_TIMESCALE = 1;
  static constexpr float MIN_TIMESCALE = 0;
  static constexpr float MAX_TIMESCALE = 100;

  static float TimeScale();
  static void SetTimeScale(float scale);
  static void Reset() { SetTimeScale(DEFAULT_TIMESCALE); }
  static Event<float>& OnTimeScaleChanged();
};

}  // namespace tarvo
