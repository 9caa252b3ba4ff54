// Components that start and end the particle systems on and below their node by the game's clock.
#pragma once

#include <limits>
#include <vector>

#include "engine/particles/particle_settings.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class ParticleSystem;

/// Destroys its node once the longest system has run.
class DestroyAfterParticleDuration : public Component {
 private:
  void OnEnable() override;
};

/// Switches its node off once the longest system has run, each time it is switched on.
class DisableAfterParticleDuration : public Component {
 public:
  void StartTimer();

 private:
  void OnEnable() override { StartTimer(); }
  void Update() override;

  static constexpr double NEVER = std::numeric_limits<float>::max();

  double timeToDisable = NEVER;
};

/// Plays the systems for a random `duration`, and rests for a random `delay`, in turn.
class RandomParticleEmission : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void Start() override;
  void Update() override;
  void Switch(bool on);

  Spread duration{0, 10};
  Spread delay{0, 10};
  bool isOn = false;
  double sampledTime = 0;
  float nextValue = 0;
  std::vector<Handle<ParticleSystem>> particles;
};

}  // namespace tarvo
