#pragma once

#include <string>

#include "engine/anim/curve.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

/// Pulses its node's scale and one number of its renderer's material, with a pause between pulses.
class VFXSimpleAnimator : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void Start() override;
  void Update() override;
  void Wait();
  void Pulse();

  // Both run from 0 to 1 over a pulse; one without keys is not applied.
  Curve shaderPropertyCurve;
  Curve scaleCurve;
  std::string materialProperty;
  float durationInSeconds = 1;
  float minDelayInSeconds = 0;
  float maxDelayInSeconds = 0;

  Vec3 originalScale{1};
  float lerpTimer = 0;
  float delayTimer = 0;
  float currentDelay = 0;
  bool isDelayActive = false;
};

}  // namespace tarvo
