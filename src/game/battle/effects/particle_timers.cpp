/*
 * Times particle nodes by the game's clock. Two components measure the longest system when enabled
 * and then destroy the node or switch it off. The third gathers the systems once, then flips them
 * between playing and resting, drawing a new random wait at each flip.
 */
#include "game/battle/effects/particle_timers.h"

#include "base/random_source.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

const RegisterComponent<DestroyAfterParticleDuration> DESTROY("DestroyAfterParticleDuration");
const RegisterComponent<DisableAfterParticleDuration> DISABLE("DisableAfterParticleDuration");
const RegisterComponent<RandomParticleEmission> RANDOM_EMISSION("RandomParticleEmission");

}  // namespace

void DestroyAfterParticleDuration::OnEnable() {
  const float length = ParticleSystem::LongestDuration(GetNode());
  if (length > 0) {
    GetNode().DestroyAfter(length);
  } else {
    GetNode().Destroy();
  }
}

void DisableAfterParticleDuration::StartTimer() {
  timeToDisable = Time::Elapsed() + ParticleSystem::LongestDuration(GetNode());
}

void DisableAfterParticleDuration::Update() {
  if (Time::Elapsed() <= timeToDisable) return;
  GetNode().SetActive(false);
  // Puts the deadline out of reach, so the node is not switched off again until StartTimer sets a
  // new one.
  timeToDisable = NEVER;
}

void RandomParticleEmission::Describe(Fields& fields) {
  fields.Optional("duration", duration);
  fields.Optional("delay", delay);
}

void RandomParticleEmission::Start() {
  const auto systems = GetNode().GetAllInChildren<ParticleSystem>();
  particles.assign(systems.begin(), systems.end());
  // Begins at rest, so the first wait is drawn from `delay`.
  Switch(false);
}

void RandomParticleEmission::Update() {
  if (Time::Elapsed() <= sampledTime + nextValue) return;
  Switch(!isOn);
  sampledTime = Time::Elapsed();
}

void RandomParticleEmission::Switch(bool on) {
  isOn = on;
  for (const auto& system : particles) {
    if (system) on ? system->Play() : system->Stop();
  }
  // The wait belongs to the state just entered: with a `duration` of 2 to 4, switching on picks a
  // playing time between 2 and 4 seconds.
  const Spread& interval = on ? duration : delay;
  nextValue = Engine::Random().Between(interval.Min, interval.Max);
}

}  // namespace tarvo
