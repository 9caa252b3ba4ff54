#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"

namespace tarvo {

class ParticleSystem;
class PoolManager;

/// Hands out pooled particle effects, to the battle and to every other screen. `BattleManager` holds the one
/// instance. The templates of the `Create` operations have a particle system on their root.
class VFXManager : public Component {
 public:
  /// Fills the pool for the chosen colour-blind mode, now and whenever that changes. It works without, too.
  void Init();
  /// 1 is the left player's side and 2 the right player's.
  static void SetStencilMask(Node& effect, int id);

  /// Keeps the template's layer and plays nothing.
  Node& SpawnGenericVFX(Node& original, Node* parent);
  /// Below `BoardTransform`, on `Layer`.
  Node& CreateExplosionVFX(Node& original, Vec3 localPosition, Vec3 localScale = Vec3(1));
  /// On the container's layer.
  Node& CreateBoardVFX(Node& container, Node& original, Vec3 localPosition, Vec3 localScale);
  /// On a joint of that side's main character; nothing while it is not on stage.
  void CreateCharacterVFX(Node& original, int playerIndex, Vec3 localPosition, Vec3 localEuler,
                          std::string_view joint);
  ParticleSystem& SpawnShopFadeParticleVFX(ParticleSystem& original, Node* parent);
  ParticleSystem& SpawnCharacterTendrils(ParticleSystem& original) {
    return SpawnShopFadeParticleVFX(original, nullptr);
  }
  Node& SpawnRankIconVFX(Node& original) { return SpawnGenericVFX(original, nullptr); }

  void Despawn(Node* instance);
  void Despawn(Node* instance, float delay);
  /// Acts on the effects that are out now. Resuming leaves alone the systems that had ended before the pause.
  void PauseVFX(bool pause);

  // Set by a gem's view before each explosion.
  Handle<Node> BoardTransform;
  int Layer = 0;

 private:
  void OnCreate() override;
  void OnColorBlindModeChanged();
  Node& Play(Node& original, Node* parent, int layer, Vec3 localPosition, Vec3 localScale);

  Handle<PoolManager> poolManager;
};

}  // namespace tarvo
