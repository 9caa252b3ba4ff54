/*
 * Places copies of effect templates that come from a pool, and hands them back to it. The `Create`
 * operations go through `Play`, which spawns, places and starts an effect, while the `Spawn`
 * operations stop after the first of these steps. The pool is obtained in `OnCreate`; `Init` fills
 * it and has it set up again when the colour-blind mode changes. Pausing walks through the pool's
 * active objects, so the class keeps no list of its own.
 */
#include "game/battle/effects/vfx_manager.h"

#include "engine/particles/particle_system.h"
#include "game/backend/player/game_options.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/pool_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<VFXManager> REGISTRATION("VFXManager");

}  // namespace

void VFXManager::OnCreate() {
  poolManager = GetNode().GetOrAdd<PoolManager>();
}

void VFXManager::Init() {
  poolManager->Init(AffinityDefinition::Instance()->VfxObjectsPool());
  auto& changed = GameOptions::instance()->OnColorBlindModeChanged;
  // Taken off first, so that a repeated `Init` leaves one subscription and not two.
  changed.Unsubscribe(this);
  changed.Subscribe(this, &VFXManager::OnColorBlindModeChanged);
}

void VFXManager::OnColorBlindModeChanged() {
  poolManager->InitializeFromPoolObjects(AffinityDefinition::Instance()->VfxObjectsPool());
}

void VFXManager::SetStencilMask(Node& effect, int id) {
  constexpr std::string_view PROPERTY = "_StencilMask";
  for (ParticleSystem* particles : effect.GetAllInChildren<ParticleSystem>()) {
    // The shared material is tested first, so that an instance is asked for only where there is a
    // mask to set.
    const auto& material = particles->SharedMaterial();
    if (material && material->HasProperty(PROPERTY)) particles->MaterialInstance()->SetInt(PROPERTY, id);
  }
}

Node& VFXManager::SpawnGenericVFX(Node& original, Node* parent) {
  return poolManager->Spawn(original, parent);
}

Node& VFXManager::Play(Node& original, Node* parent, int layer, Vec3 localPosition, Vec3 localScale) {
  Node& effect = SpawnGenericVFX(original, parent);
  // An instance may come from an earlier use, so layer, place and scale are set every time, and
  // before the particles start.
  effect.SetLayerRecursively(layer);
  effect.SetLocalPosition(localPosition);
  effect.SetLocalScale(localScale);
  if (auto* particles = effect.Get<ParticleSystem>()) particles->Play();
  return effect;
}

Node& VFXManager::CreateExplosionVFX(Node& original, Vec3 localPosition, Vec3 localScale) {
  return Play(original, BoardTransform, Layer, localPosition, localScale);
}

Node& VFXManager::CreateBoardVFX(Node& container, Node& original, Vec3 localPosition, Vec3 localScale) {
  return Play(original, &container, container.Layer(), localPosition, localScale);
}

void VFXManager::CreateCharacterVFX(Node& original, int playerIndex, Vec3 localPosition, Vec3 localEuler,
                                    std::string_view joint) {
  // Index 0 is side 0 with mask 1; any other index counts as side 1 with mask 2.
  const int side = playerIndex == 0 ? 0 : 1;
  const auto* character = BattleManager::instance()->GetBattleController(side);
  if (!character) return;
  Node* parent = TransformExtensions::FindInHierarchy(character->GetNode(), joint);
  Node& effect = Play(original, parent, original.Layer(), localPosition, Vec3(1));
  effect.SetLocalEuler(localEuler);
  SetStencilMask(effect, side + 1);
}

ParticleSystem& VFXManager::SpawnShopFadeParticleVFX(ParticleSystem& original, Node* parent) {
  // The template is itself a particle system, so its copy's node has one to return.
  return *SpawnGenericVFX(original.GetNode(), parent).Get<ParticleSystem>();
}

void VFXManager::Despawn(Node* instance) {
  poolManager->Despawn(instance);
}

void VFXManager::Despawn(Node* instance, float delay) {
  poolManager->Despawn(instance, delay);
}

void VFXManager::PauseVFX(bool pause) {
  for (Node* effect : poolManager->ActiveObjects()) {
    auto* particles = effect->Get<ParticleSystem>();
    if (!particles) continue;
    // The root may be done while the systems below still have particles in flight.
    if (pause) {
      particles->Pause();
      continue;
    }
    // Only what was paused plays on: playing a system that has finished would show it again.
    for (ParticleSystem* system : effect->GetAllInChildren<ParticleSystem>()) {
      // A wider reach could restart finished systems further down; the loop comes to each paused
      // one by itself.
      if (system->IsPaused()) system->Play(Reach::ThisOnly);
    }
  }
}

}  // namespace tarvo
