#pragma once

#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Animator;
class ParticleSystem;

/// Keeps the animators and particles on and below its node at their own pace when the time scale changes.
/// It gathers them when it is created, and sets their speed at each change, not when it is enabled.
class AnimateUnscaled : public Component {
 public:
  /// A lower time scale counts as this, so that a stopped game does not make the speed infinite.
  static constexpr float MIN_SCALE_THRESHOLD = 0.01f;

  void Describe(Fields& fields) override;

  void OnTimeScaleChanged(float timeScale);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float baseAnimationSpeed = 1;
  std::vector<Handle<Animator>> animators;
  std::vector<Handle<ParticleSystem>> particleSystems;
};

}  // namespace tarvo
