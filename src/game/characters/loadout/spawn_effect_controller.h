#pragma once

#include <memory>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Material;
class Texture;

/// Dissolves a newly placed character model in, through the dissolve properties of its materials.
class SpawnEffectController : public Component {
 public:
  static constexpr std::string_view SHADER_SPAWN_DISSOLVE_TEXTURE = "_DissolveTexture";
  static constexpr std::string_view SHADER_SPAWN_DISSOLVE_EDGE_DISTANCE = "_DissolveEdgeDistance";
  static constexpr std::string_view SHADER_SPAWN_DISSOLVE_EDGE_COLOR = "_DissolveEdgeColor";
  static constexpr std::string_view SHADER_SPAWN_PROPERTY = "_SpawnInFactor";
  static constexpr std::string_view SHADER_SPAWN_ACTIVE_FLAG = "SPAWN_ON";
  /// The factor at which the whole model shows.
  static constexpr float FACTOR_SHOWN = 2;

  void Describe(Fields& fields) override;

  /// Starts again from the delay, on the materials of this model.
  void StartWipeInEffect(Node& modelRoot);
  void DisableSwipeShaderFlag();
  bool IsSpawnInActive() const { return isSpawnInActive; }

 protected:
  void Update() override;
  void OnDisable() override { DisableSwipeShaderFlag(); }

 private:
  void SetFactor(float factor);

  float spawnInTime = 1;
  float spawnInDelayTime = 1;
  Curve swipeCurve;
  std::shared_ptr<Texture> dissolveTexture;
  float dissolveDistance = 0.08f;
  Color dissolveColor{1, 0.76f, 0.28f, 1};

  std::vector<std::shared_ptr<Material>> cachedMeshMaterials;
  bool isSpawnInActive = false;
  float spawnInTimer = 0;
  float spawnInDelayTimer = 0;
};

}  // namespace tarvo
