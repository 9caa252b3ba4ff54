/*
 * Switches nodes off, and rewrites particle settings, when the active quality tier equals the
 * component's own. OnEnable chooses the tier and hands it to UpdateFromTier, which calls the
 * virtual RunTiering on a match and then removes the component. The particle variant runs the base
 * step first and applies its own settings after it.
 */
#include "game/content/quality/tiered_object.h"

#include "engine/particles/particle_system.h"
#include "game/shell/app_state.h"

namespace tarvo {
namespace {

const RegisterComponent<TieredObject> REGISTRATION("TieredObject");
const RegisterComponent<TieredParticleSystem> PARTICLES_REGISTRATION("TieredParticleSystem");

}  // namespace

void TieredObject::Describe(Fields& fields) {
  fields.Optional("tier", tier);
  fields.Optional("deactivateSelf", deactivateSelf);
  fields.Optional("childrenToDeactivate", childrenToDeactivate);
}

void TieredObject::OnEnable() {
  const auto game = AppState::instance();
  // In testbed mode the default tier takes the place of the active one; without an AppState the
  // active tier is used.
  UpdateFromTier(game && game->isInTestbedMode ? QualityTier::defaultQuality : QualityManager::ActiveTier(),
                 true);
}

void TieredObject::UpdateFromTier(QualityTier activeTier, bool destroyAfter) {
  if (activeTier == tier) RunTiering();
  // Runs on a mismatch too, and stays last because RunTiering still reads this component's
  // members.
  if (destroyAfter) RemoveFromNode();
}

void TieredObject::RunTiering() {
  // When the node itself goes off, childrenToDeactivate is not visited at all.
  if (deactivateSelf) return GetNode().SetActive(false);
  for (Node* child : childrenToDeactivate) {
    if (child) child->SetActive(false);
  }
}

void TieredParticleSystem::ParticleBurst::Describe(Fields& fields) {
  fields.Optional("Time", Time);
  fields.Optional("Min", Min);
  fields.Optional("Max", Max);
}

void TieredParticleSystem::ParticleParameters::Describe(Fields& fields) {
  fields.Optional("particleSystem", particleSystem);
  fields.Optional("maxParticles", maxParticles);
  fields.Optional("rateOverTime", rateOverTime);
  fields.Optional("rateOverDistance", rateOverDistance);
  fields.Optional("bursts", bursts);
}

void TieredParticleSystem::Describe(Fields& fields) {
  TieredObject::Describe(fields);
  fields.Optional("particleParameters", particleParameters);
}

void TieredParticleSystem::RunTiering() {
  TieredObject::RunTiering();
  for (const ParticleParameters& parameters : particleParameters) {
    ParticleSystem* system = parameters.particleSystem;
    if (!system) continue;
    system->MaxParticles = parameters.maxParticles;
    system->Rate = static_cast<float>(parameters.rateOverTime);
    system->RateOverDistance = static_cast<float>(parameters.rateOverDistance);
    // Cleared once, before the loop, so that the configured bursts replace the system's own
    // instead of adding to them.
    if (!parameters.bursts.empty()) system->Bursts.clear();
    for (const ParticleBurst& burst : parameters.bursts) {
      system->Bursts.push_back({.Time = burst.Time, .Count = burst.Min, .MaxCount = burst.Max});
    }
  }
}

}  // namespace tarvo
