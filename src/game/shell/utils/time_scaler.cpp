/*
 * Sets the engine's time scale within bounds and tells the listeners, which an engine service
 * holds.
 */
#include "game/shell/utils/time_scaler.h"

#include "engine/scene/engine.h"
#include "engine/time/time.h"

namespace tarvo {
namespace {

struct Listeners {
  Event<float> onChanged;
};

}  // namespace

float TimeScaler::TimeScale() {
  return Time::Scale();
}

void TimeScaler::SetTimeScale(float scale) {
  scale = std::clamp(scale, MIN_TIMESCALE, MAX_TIMESCALE);
  // Compared after clamping: asking for 150 at a scale of 100 raises nothing.
  if (scale == Time::Scale()) return;
  Time::SetScale(scale);
  OnTimeScaleChanged().Raise(scale);
}

Event<float>& TimeScaler::OnTimeScaleChanged() {
  return Engine::Service<Listeners>().onChanged;
}

}  // namespace tarvo
