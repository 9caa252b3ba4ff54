#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class MoveParticleToPosition;
class ParticleSystem;

/// A burst, a flight and a second burst where it lands. Each step lasts as long as its particle system.
class ThreeStepParticleMove : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Starts afresh, dropping the callback of a flight that is under way. The positions are in the world.
  void StartEffect(Vec3 startPosition, Vec3 endPosition, std::function<void()> onEndEffect);
  /// Ends the flight and runs its callback.
  void DisableEffect();

 protected:
  void OnCreate() override { DisableEffect(); }
  void Update() override;

 private:
  enum class EffectSteps { None, Starting, Moving, Finishing };

  /// Goes on to `next` once the present step has lasted as long as `effect`.
  bool AdvanceAfter(const ParticleSystem& effect, EffectSteps next);

  Handle<ParticleSystem> initialEffect;
  Handle<MoveParticleToPosition> trailMovement;
  Handle<ParticleSystem> finalEffect;
  std::function<void()> onEffectEnd;
  EffectSteps currentState = EffectSteps::None;
  float currentStateDuration = 0;
};

}  // namespace tarvo
