/*
 * Dissolves a model in by driving one shader factor on its materials from two timers that run one
 * after the other. StartWipeInEffect collects the materials and sets the timers, Update counts
 * down and writes the factor, and DisableSwipeShaderFlag ends the run when time is up or the
 * component is disabled. The cached material list is shared by all of these steps.
 */
#include "game/characters/loadout/spawn_effect_controller.h"

#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"

namespace tarvo {
namespace {

const RegisterComponent<SpawnEffectController> REGISTRATION("SpawnEffectController");

}  // namespace

void SpawnEffectController::Describe(Fields& fields) {
  fields.Optional("spawnInTime", spawnInTime);
  fields.Optional("spawnInDelayTime", spawnInDelayTime);
  fields.Optional("swipeCurve", swipeCurve);
  fields.Optional("dissolveTexture", dissolveTexture);
  fields.Optional("dissolveDistance", dissolveDistance);
  fields.Optional("dissolveColor", dissolveColor);
}

void SpawnEffectController::StartWipeInEffect(Node& modelRoot) {
  cachedMeshMaterials.clear();
  spawnInTimer = spawnInTime;
  spawnInDelayTimer = spawnInDelayTime;
  for (auto* renderer : modelRoot.GetAllInChildren<SkinnedMeshRenderer>()) {
    for (const auto& material : renderer->MaterialInstances()) {
      cachedMeshMaterials.push_back(material);
      material->EnableKeyword(SHADER_SPAWN_ACTIVE_FLAG);
      if (dissolveTexture) material->SetTexture(SHADER_SPAWN_DISSOLVE_TEXTURE, dissolveTexture);
      material->SetFloat(SHADER_SPAWN_PROPERTY, FACTOR_SHOWN);
      material->SetFloat(SHADER_SPAWN_DISSOLVE_EDGE_DISTANCE, dissolveDistance);
      material->SetColor(SHADER_SPAWN_DISSOLVE_EDGE_COLOR, dissolveColor);
    }
  }
  isSpawnInActive = true;
}

void SpawnEffectController::Update() {
  if (!isSpawnInActive) return;
  // Because the test includes 0, a delay of 0 still takes up one update before the wipe begins.
  if (spawnInDelayTimer >= 0) {
    spawnInDelayTimer -= Time::DeltaTime();
    return;
  }
  spawnInTimer -= Time::DeltaTime();
  // The fraction falls from 1 to 0, so the curve is read backwards: with spawnInTime 2 and 0.5
  // left it is read at 0.25. A spawnInTime of 0 reads it at 0 and ends in the same update.
  const float remaining = spawnInTime > 0 ? spawnInTimer / spawnInTime : 0;
  SetFactor(Clamp01(swipeCurve.Evaluate(remaining)));
  if (spawnInTimer <= 0) DisableSwipeShaderFlag();
}

void SpawnEffectController::SetFactor(float factor) {
  for (const auto& material : cachedMeshMaterials)
    material->SetFloat(SHADER_SPAWN_PROPERTY, factor);
}

void SpawnEffectController::DisableSwipeShaderFlag() {
  isSpawnInActive = false;
  spawnInTimer = 0;
  spawnInDelayTimer = 0;
  for (const auto& material : cachedMeshMaterials) {
    material->DisableKeyword(SHADER_SPAWN_ACTIVE_FLAG);
    material->SetFloat(SHADER_SPAWN_PROPERTY, FACTOR_SHOWN);
  }
}

}  // namespace tarvo
