/*
 * Runs three particle systems in sequence, timed in `Update`. `StartEffect` resets and places
 * them, then enables the component; each step gives way to the next after its system's `Duration`.
 * The state `None` after the last step leads to `DisableEffect` one update later, which switches
 * the updates off and reports the end.
 */
#include "game/battle/effects/three_step_particle_move.h"

#include "engine/particles/particle_system.h"
#include "game/battle/effects/move_particle_to_position.h"

namespace tarvo {
namespace {

const RegisterComponent<ThreeStepParticleMove> REGISTRATION("ThreeStepParticleMove");

}  // namespace

void ThreeStepParticleMove::Describe(Fields& fields) {
  fields.Required("InitialEffect", initialEffect);
  fields.Required("TrailMovement", trailMovement);
  fields.Required("FinalEffect", finalEffect);
}

void ThreeStepParticleMove::StartEffect(Vec3 startPosition, Vec3 endPosition,
                                        std::function<void()> onEndEffect) {
  onEffectEnd = std::move(onEndEffect);
  initialEffect->Stop();
  trailMovement->myParticleSystem()->Stop();
  finalEffect->Stop();
  initialEffect->GetNode().SetPosition(startPosition);
  trailMovement->GetNode().SetPosition(startPosition);
  finalEffect->GetNode().SetPosition(endPosition);
  initialEffect->Play();
  currentState = EffectSteps::Starting;
  currentStateDuration = 0;
  SetEnabled(true);
}

void ThreeStepParticleMove::DisableEffect() {
  SetEnabled(false);
  currentState = EffectSteps::None;
  // Emptied before the call, so a callback runs once at most and may itself call `StartEffect`
  // with a new one. At creation there is none to run.
  if (const auto callback = std::exchange(onEffectEnd, nullptr)) callback();
}

void ThreeStepParticleMove::Update() {
  currentStateDuration += Time::DeltaTime();
  switch (currentState) {
    case EffectSteps::Starting:
      if (!AdvanceAfter(*initialEffect, EffectSteps::Moving)) return;
      // `StartEffect` left both places on the nodes, so they need no fields.
      return trailMovement->Init(initialEffect->GetNode().Position(), finalEffect->GetNode().Position());
    case EffectSteps::Moving:
      if (!AdvanceAfter(*trailMovement->myParticleSystem(), EffectSteps::Finishing)) return;
      trailMovement->myParticleSystem()->Stop();
      return finalEffect->Play();
    case EffectSteps::Finishing:
      AdvanceAfter(*finalEffect, EffectSteps::None);
      return;
    case EffectSteps::None:
      return DisableEffect();
  }
}

bool ThreeStepParticleMove::AdvanceAfter(const ParticleSystem& effect, EffectSteps next) {
  if (currentStateDuration < effect.Duration) return false;
  currentState = next;
  // Time beyond the duration is dropped: when a 0.5 s step ends at 0.52 s, the next one still
  // starts from 0.
  currentStateDuration = 0;
  return true;
}

}  // namespace tarvo
