/*
 * Declares a component that follows touches with a single effect.
 */
#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Camera;
class ParticleSystem;

/// Sparkles under the finger.
class ScreenTapEffects : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void Update() override;
  // Update no longer runs once the component is disabled, so the effect is stopped here.
  void OnDisable() override { StopEffect(); }

 private:
  void StopEffect();

  Handle<Camera> tapEffectCamera;
  Handle<ParticleSystem> tapEffectTemplate;
  Handle<ParticleSystem> activeTap;
};

}  // namespace tarvo
