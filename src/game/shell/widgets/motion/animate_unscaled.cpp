/*
 * Divides a base speed by the time scale and passes the result to the animators and particle
 * systems below the node, which cancels the scaling for them. It is subscribed to `TimeScaler`
 * only between enabling and disabling.
 */
#include "game/shell/widgets/motion/animate_unscaled.h"

#include "engine/anim/animator.h"
#include "engine/particles/particle_system.h"
#include "game/shell/utils/time_scaler.h"

namespace tarvo {
namespace {

const RegisterComponent<AnimateUnscaled> REGISTRATION("AnimateUnscaled");

}  // namespace

void AnimateUnscaled::Describe(Fields& fields) {
  fields.Optional("baseAnimationSpeed", baseAnimationSpeed);
}

void AnimateUnscaled::OnTimeScaleChanged(float timeScale) {
  // With a base of 1, a scale of 0.5 gives speed 2, and a scale of 0 counts as 0.01 and gives 100.
  const float speed = baseAnimationSpeed / std::max(MIN_SCALE_THRESHOLD, timeScale);
  for (Animator* animator : animators) {
    if (animator) animator->SetSpeed(speed);
  }
  for (ParticleSystem* particles : particleSystems) {
    if (particles) particles->SimulationSpeed = speed;
  }
}

void AnimateUnscaled::OnCreate() {
  std::ranges::copy(GetNode().GetAllInChildren<Animator>(), std::back_inserter(animators));
  std::ranges::copy(GetNode().GetAllInChildren<ParticleSystem>(), std::back_inserter(particleSystems));
}

void AnimateUnscaled::OnEnable() {
  TimeScaler::OnTimeScaleChanged().Subscribe(this, &AnimateUnscaled::OnTimeScaleChanged);
}

void AnimateUnscaled::OnDisable() {
  TimeScaler::OnTimeScaleChanged().Unsubscribe(this);
}

}  // namespace tarvo
