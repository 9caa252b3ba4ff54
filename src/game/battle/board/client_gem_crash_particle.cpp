/*
 * Shows or hides the trail of a crash gem's glow by switching the node of its particle system. A
 * glow without a trail ignores the switch and reports it as off.
 */
#include "game/battle/board/client_gem_crash_particle.h"

#include "engine/particles/particle_system.h"

namespace tarvo {
namespace {

const RegisterComponent<ClientGemCrashParticle> REGISTRATION("ClientGemCrashParticle");

}  // namespace

void ClientGemCrashParticle::Describe(Fields& fields) {
  fields.Optional("TrailParticle", TrailParticle);
}

void ClientGemCrashParticle::ToggleTrail(bool active) {
  if (TrailParticle) TrailParticle->GetNode().SetActive(active);
}

bool ClientGemCrashParticle::isTrailActive() const {
  return TrailParticle && TrailParticle->GetNode().IsActiveSelf();
}

}  // namespace tarvo
