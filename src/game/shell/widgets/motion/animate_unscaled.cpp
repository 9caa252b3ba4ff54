#include "engine/anim/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/behaviour.h"
#include "game/shell/utils/time_scaler.h"

namespace tarvo {
namespace {

/// Keeps the animators and particles on and below its node at their own pace when the time scale changes.
class AnimateUnscaled : public Component {
 public:
  static constexpr float MIN_SCALE_THRESHOLD = 0.01f;

  void Describe(Fields& fields) override { fields.Optional("baseAnimationSpeed", baseAnimationSpeed); }

 private:
  void OnCreate() override {
    std::ranges::copy(GetNode().GetAllInChildren<Animator>(), std::back_inserter(animators));
    std::ranges::copy(GetNode().GetAllInChildren<ParticleSystem>(), std::back_inserter(particleSystems));
  }
  void OnEnable() override {
    TimeScaler::OnTimeScaleChanged().Subscribe(this, &AnimateUnscaled::OnTimeScaleChanged);
  }
  void OnDisable() override { TimeScaler::OnTimeScaleChanged().Unsubscribe(this); }

  void OnTimeScaleChanged(float timeScale) {
    const float speed = baseAnimationSpeed / std::max(MIN_SCALE_THRESHOLD, timeScale);
    for (Animator* animator : animators) {
      if (animator) animator->SetSpeed(speed);
    }
    for (ParticleSystem* particles : particleSystems) {
      if (particles) particles->SimulationSpeed = speed;
    }
  }

  float baseAnimationSpeed = 1;
  std::vector<Handle<Animator>> animators;
  std::vector<Handle<ParticleSystem>> particleSystems;
};

const RegisterComponent<AnimateUnscaled> REGISTRATION("AnimateUnscaled");

}  // namespace
}  // namespace tarvo
