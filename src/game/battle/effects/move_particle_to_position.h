#pragma once

#include "engine/anim/curve.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class ParticleSystem;

/// Flies the particle system on its node from one world position to another.
class MoveParticleToPosition : public Component {
 public:
  void Describe(Fields& fields) override;

  void Init(Vec3 startPos, Vec3 endPos);
  ParticleSystem* myParticleSystem() const;

 protected:
  void Update() override;

 private:
  void Arrive();

  Curve durationCurve;  // The share of the way, over seconds.
  bool lookAtTarget = false;
  bool destroyOnFinish = false;
  std::vector<Handle<Node>> additionalParticles;
  Vec3 originalPos{0};
  Vec3 destinationPos{0};
  float currentDuration = 0;
  bool startMovement = false;
};

}  // namespace tarvo
