/*
 * Alternates between a pulse and a wait, with one timer for each. The flag starts out false, so
 * the first pulse comes at once and the first wait follows it. The delay is drawn once, in
 * `Start`, and serves all the waits.
 */
#include "game/battle/effects/vfx_simple_animator.h"

#include "base/random_source.h"
#include "engine/render/renderer.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

const RegisterComponent<VFXSimpleAnimator> REGISTRATION("VFXSimpleAnimator");

/// Keeps effects with the same settings out of step, even when their range of delays is empty.
constexpr float EXTRA_DELAY = 1;

}  // namespace

void VFXSimpleAnimator::Describe(Fields& fields) {
  fields.Optional("shaderPropertyCurve", shaderPropertyCurve);
  fields.Optional("scaleCurve", scaleCurve);
  fields.Optional("materialProperty", materialProperty);
  fields.Required("durationInSeconds", durationInSeconds);
  fields.Optional("minDelayInSeconds", minDelayInSeconds);
  fields.Optional("maxDelayInSeconds", maxDelayInSeconds);
}

void VFXSimpleAnimator::Start() {
  currentDelay = Engine::Random().Between(minDelayInSeconds, maxDelayInSeconds + EXTRA_DELAY);
  // The curve multiplies this stored scale; multiplying the current one would compound from frame
  // to frame.
  originalScale = GetNode().LocalScale();
}

void VFXSimpleAnimator::Update() {
  isDelayActive ? Wait() : Pulse();
}

void VFXSimpleAnimator::Wait() {
  delayTimer += Time::DeltaTime();
  if (delayTimer < currentDelay) return;
  isDelayActive = false;
  // Subtracting keeps the overshoot: after a 1 s pulse that ended at 1.02, the next starts from
  // 0.02.
  lerpTimer -= durationInSeconds;
  delayTimer -= currentDelay;
}

void VFXSimpleAnimator::Pulse() {
  lerpTimer += Time::DeltaTime();
  isDelayActive = lerpTimer >= durationInSeconds;
  // A duration of 0 would divide by zero, so it counts as a finished pulse.
  const float progress = durationInSeconds > 0 ? lerpTimer / durationInSeconds : 1;
  if (auto* renderer = Get<Renderer>(); renderer && !shaderPropertyCurve.Keys.empty()) {
    renderer->MaterialInstance()->SetFloat(materialProperty, shaderPropertyCurve.Evaluate(progress));
  }
  if (!scaleCurve.Keys.empty()) GetNode().SetLocalScale(originalScale * scaleCurve.Evaluate(progress));
}

}  // namespace tarvo
