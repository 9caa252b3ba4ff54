#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class ParticleSystem;

/// The root of a crash gem's glow. Its trail, if it has one, starts out hidden.
class ClientGemCrashParticle : public Component {
 public:
  void Describe(Fields& fields) override;

  void ToggleTrail(bool active);
  bool isTrailActive() const;
  void SetActive(bool active) { GetNode().SetActive(active); }

 private:
  void Start() override { ToggleTrail(false); }

  Handle<ParticleSystem> TrailParticle;
};

}  // namespace tarvo
