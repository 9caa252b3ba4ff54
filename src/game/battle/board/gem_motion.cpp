/*
 * Derives a gem's scale, offset and flash from a few timers and the remaining lag. Calls from
 * outside only set these values; LateUpdate then advances them and applies the result, or returns
 * early at rest. The time to a burst is not counted down here, so the caller of BurstIn has to
 * keep it current.
 */
#include "game/battle/board/gem_motion.h"

#include "game/battle/board/gem_renderer.h"

namespace tarvo {
namespace {

const RegisterComponent<GemMotion> REGISTRATION("GemMotion");

/// How much wider a squashed gem gets for the height that it loses.
constexpr float SQUASH_SPREAD = 0.6f;

void RunAlong(const Curve& curve, std::optional<float>& time, float deltaTime) {
  // Past the curve's end the timer is cleared, so that ValueAt gives 0 and the gem can come to
  // rest.
  if (time && (*time += deltaTime) > curve.EndTime()) time.reset();
}

float ValueAt(const Curve& curve, std::optional<float> time) {
  return time ? curve.Evaluate(*time) : 0;
}

}  // namespace

void GemMotion::Describe(Fields& fields) {
  fields.Required("renderers", renderers);
  fields.Optional("glideSpeed", glideSpeed);
  fields.Required("squash", squash);
  fields.Required("pop", pop);
  fields.Required("pulse", pulse);
  fields.Required("popFlash", popFlash);
  fields.Required("burstFlash", burstFlash);
  fields.Optional("burstSwell", burstSwell);
}

void GemMotion::Reset() {
  IsPulsing = isLandingDue = false;
  lag = 0;
  squashTime = popTime = secondsToBurst = std::nullopt;
  Apply();
}

void GemMotion::LateUpdate() {
  const bool isAtRest = !IsPulsing && !isLandingDue && lag == 0 && !squashTime && !popTime && !secondsToBurst;
  if (isAtRest) return;
  Advance(Time::DeltaTime());
  Apply();
}

void GemMotion::Advance(float deltaTime) {
  // Beyond one cell the speed grows with the lag: at a glideSpeed of 30, a lag of 3 closes at 90
  // cells a second. The floor of 1 lets the lag reach exactly 0, which the landing below waits
  // for.
  lag = MoveTowards(lag, 0, glideSpeed * std::max(lag, 1.0f) * deltaTime);
  if (lag == 0 && std::exchange(isLandingDue, false)) squashTime = 0;
  RunAlong(squash, squashTime, deltaTime);
  RunAlong(pop, popTime, deltaTime);
}

void GemMotion::Apply() {
  const float burst = ValueAt(burstFlash, secondsToBurst);
  const float beat = IsPulsing ? pulse.Evaluate(static_cast<float>(Time::Elapsed())) : 0;
  const float swell = ValueAt(pop, popTime) + beat + burst * burstSwell;
  const float stretch = ValueAt(squash, squashTime);
  const Vec2 growth(swell - stretch * SQUASH_SPREAD, swell + stretch);
  // Growth is in cells but scale is a factor, so a growth of 0.2 on a width of 2 gives 1.1.
  GetNode().SetLocalScale(Vec3(1.0f + growth / Size, 1));
  // A squashed gem keeps its foot on the ground.
  GetNode().SetLocalPosition({0, lag + stretch / 2, 0});
  for (const auto& renderer : renderers) {
    renderer->Flash = std::max(burst, ValueAt(popFlash, popTime));
  }
}

}  // namespace tarvo
