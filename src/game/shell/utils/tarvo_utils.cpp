/*
 * Helpers for motion and delays: a formula for one moment of a vibration, and routines that spread
 * their work over frames or seconds.
 */
#include "game/shell/utils/tarvo_utils.h"

#include <cmath>
#include <numbers>

#include "base/random_source.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"

namespace tarvo::TarvoUtils {

float VibrationValue(float t, float amplitude, int cycles, float damper) {
  const float fade = damper > 0 ? std::pow(1 - t, damper) : 1;
  // With 2 cycles, a `t` of 0.25 gives the sine's first peak, and a damper of 1 leaves 0.75 of the
  // amplitude.
  return fade * std::sin(static_cast<float>(cycles) * std::numbers::pi_v<float> * t) * amplitude;
}

Routine ShakeRoutine(Handle<Node> target, float duration, float magnitude, bool useWorldPosition) {
  const auto moveTo = useWorldPosition ? &Node::SetPosition : &Node::SetLocalPosition;
  // Read once, so that each jolt is measured from here and the offsets do not add up.
  const Vec3 start = useWorldPosition ? target->Position() : target->LocalPosition();
  for (float elapsed = 0; elapsed < duration && target;) {
    elapsed += Time::DeltaTime();
    const float x = Engine::Random().Between(-magnitude, magnitude);
    const float y = Engine::Random().Between(-magnitude, magnitude);
    std::invoke(moveTo, *target, start + Vec3(x, y, 0));
    co_await NextFrame();
  }
  // The node may have gone during the last wait.
  if (target) std::invoke(moveTo, *target, start);
}

Routine SimulateDelayAction(float milliseconds, std::function<void()> callback) {
  if (milliseconds > 0) co_await Seconds(milliseconds / 1000);
  if (callback) callback();
}

}  // namespace tarvo::TarvoUtils
