#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/combat/skill_id.h"
#include "core/data/ability_database_element.h"
#include "engine/anim/curve.h"
#include "engine/render/material.h"
#include "engine/scene/references.h"
#include "engine/text/font.h"
#include "game/battle/definitions/effect_attachment.h"
#include "game/battle/definitions/gem_meshes.h"

namespace tarvo {

class ClientGem;
class ClientPowerGem;
class GemBorder;

enum class GemMeshType { Normal, Crash, Diamond, Garbage, PowerCorner, PowerEdge, PowerCenter };

/// The look and sound of a match that no colour-blind mode changes, and the icons and colours that screens
/// share with it. There is one, a built-in resource. Look-ups answer null for what it lacks.
class PuzzleDefinition : public Asset {
 public:
  static constexpr std::string_view KIND = "puzzle_definition";

  // The sides that `PowerMeshes` has entries for.
  static constexpr int PG_MESH_MIN_SIZE = 2;
  static constexpr int PG_MESH_MAX_SHORT_SIDE = 6;
  static constexpr int PG_MESH_HEIGHT_COUNT = 11;
  static constexpr int PG_MESH_MAX_LONG_SIDE = PG_MESH_MIN_SIZE + PG_MESH_HEIGHT_COUNT - 1;

  enum class FinalHitType { Light, Heavy };

  /// Named as the ladder's rank ids.
  enum class ConfigurableRanks {
    rank_rookie,
    rank_bronze,
    rank_super_bronze,
    rank_ultra_bronze,
    rank_silver,
    rank_super_silver,
    rank_ultra_silver,
    rank_gold,
    rank_super_gold,
    rank_ultra_gold,
    rank_platinum,
    rank_super_platinum,
    rank_ultra_platinum,
    rank_diamond,
    rank_super_diamond,
    rank_ultra_diamond,
    rank_legend,
  };

  struct AbilityTypeIconDefinition {
    tarvocore::AbilityComponentType Type{};
    std::shared_ptr<tarvo::Sprite> Sprite;

    void Describe(Fields& fields);
  };

  struct PowerMeshClientAsset {
    std::shared_ptr<Mesh> mesh;  ///< Its long side lies along X.
    Handle<Node> vfxTemplate;
  };

  struct PlayerPosition {
    Vec3 StartPosition{0};
    Vec3 StartRotation{0};
    Vec3 StartScale{0};

    void Describe(Fields& fields);
  };

  struct CameraSettings {
    float NearPlane = 0.3f;
    float FarPlane = 800;
    tarvo::Rect Rect{0, 0.3f, 1, 0.4f};  ///< In fractions of the screen.

    void Describe(Fields& fields);
  };

  struct FinalHit {
    FinalHitType Type{};
    tarvo::Curve Curve;  ///< The time scale over time.

    void Describe(Fields& fields);
  };

  struct RampTexture {
    ConfigurableRanks Rank{};
    std::shared_ptr<tarvo::Texture> Texture;

    void Describe(Fields& fields);
  };

  struct StateEffect {
    tarvocore::AbilityOverTimeTypes effectType = tarvocore::AbilityOverTimeTypes::None;
    Handle<Node> effectTemplate;
    std::vector<EffectAttachment> attachment;

    void Describe(Fields& fields);
  };

  /// Event paths.
  struct PuzzleAudio {
    std::string PickupGem;
    std::string PutGemBack;
    std::string RotateGemClockwise;
    std::string RotateGemCounterClockwise;
    std::string GemChangeLane;
    std::string GemFall;
    std::string GemTouchDown;
    std::string GarbageGemDrop;
    std::string GarbageGemTouchDown;
    std::string ExplosionCrash;
    std::string ExplosionSmall;
    std::string ExplosionLarge;
    std::string ExplosionDiamond;
    std::string ExplosionSpecial;
    std::string GemShakeSmall;
    std::string GemShakeLarge;
    std::string OverstackPlayer;
    std::string OverstackEnemy;
    std::string Stun;
    std::string PowerGemCreated;
    std::string OverstackBurst;

    void Describe(Fields& fields);
  };

  /// Loaded on first use, and null if that fails.
  static const std::shared_ptr<PuzzleDefinition>& Instance();
  static std::shared_ptr<PuzzleDefinition> Decode(const AssetData& data);
  void Describe(Fields& fields);

  /// The place of a size in `PowerMeshes`.
  static int PowerMeshIndex(int shortSide, int longSide);

  std::shared_ptr<Sprite> GetAbilityTypeIcon(tarvocore::AbilityComponentType type) const;
  const std::shared_ptr<Mesh>& GetGemMesh(GemMeshType type) const;
  const std::shared_ptr<Mesh>& GetForeshadowMesh(GemMeshType type) const;
  const std::shared_ptr<Mesh>& GetPivotMesh(GemMeshType type) const;
  const std::shared_ptr<Material>& GetGemRockMaterial() const { return gemRockMaterial; }
  const std::shared_ptr<Material>& GetPivotGemMaterial() const { return pivotGemMaterial; }
  /// A code that is no currency is taken for a character's id.
  std::shared_ptr<Sprite> GetRewardIcon(std::string_view code) const;
  static std::string GetRewardText(std::string_view code);
  std::shared_ptr<Texture> GetRampTextureFromRankId(std::string_view rankId) const;

  // By rarity.
  std::vector<Color> RarityColors;
  std::vector<std::shared_ptr<Font>> RarityFonts;
  std::vector<std::shared_ptr<Sprite>> SkillRarityUIBackgrounds;

  std::vector<AbilityTypeIconDefinition> AbilityTypeIcons;
  std::shared_ptr<Sprite> xpIcon;
  std::shared_ptr<Sprite> scIcon;
  std::shared_ptr<Sprite> hcIcon;
  std::shared_ptr<Sprite> kyIcon;
  std::vector<RampTexture> rampTextures;

  // The board.
  GemMesh NormalMesh;
  GemMesh CrashMesh;
  GemMesh DiamondMesh;
  GemMesh ForeshadowGem;
  GemMesh ForeshadowCrash;
  GemMesh ForeshadowDiamond;
  GemMesh PivotGem;
  GemMesh PivotCrash;
  GemMesh PivotDiamond;
  std::vector<PowerMeshClientAsset> PowerMeshes;
  Handle<ClientGem> GemTemplate;
  Handle<ClientPowerGem> PowerGemTemplate;
  Handle<GemBorder> GemBorderTemplate;
  std::shared_ptr<Material> gemRockMaterial;
  std::shared_ptr<Material> pivotGemMaterial;
  float GemsShakeDuration = 4;
  float GemsShakeDampening = 3;
  int GemsShakeCycles = 25;
  int GemsShakeAngle = 40;
  PuzzleAudio puzzleAudio;

  // The stage.
  PlayerPosition Player1Position;
  PlayerPosition Player2Position;
  CameraSettings CinematicCameraSettings;
  std::vector<FinalHit> FinalHits;
  Handle<Node> CharacterSkinFader;
  std::vector<StateEffect> stateEffects;

 private:
  void BuildPowerMeshes();

  // What every entry of `PowerMeshes` is made from.
  std::shared_ptr<Sprite> powerGemPicture;
  Handle<Node> powerGemEffect;
};

}  // namespace tarvo
