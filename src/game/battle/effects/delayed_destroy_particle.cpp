/*
 * Gives a pooled effect back to the VFX manager after a countdown, which starts on enabling and
 * shortens with each update while the game runs.
 */
#include "game/battle/effects/delayed_destroy_particle.h"

#include "engine/particles/particle_system.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/vfx_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<DelayedDestroyParticle> REGISTRATION("DelayedDestroyParticle");

}  // namespace

void DelayedDestroyParticle::OnEnable() {
  // Measured on enabling, not on creation, because a pooled node is used many times.
  recycleTimer = ParticleSystem::LongestDuration(GetNode());
}

void DelayedDestroyParticle::Update() {
  const auto director = BattleManager::instance();
  const PuzzleClient* client = director->GetPuzzleClient();
  if (!client || !client->isGameRunning || recycleTimer <= 0) return;
  recycleTimer -= Time::DeltaTime();
  if (recycleTimer <= 0) director->VFXManager->Despawn(&GetNode());
}

}  // namespace tarvo
