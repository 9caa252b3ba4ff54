#pragma once

#include <memory>
#include <vector>

#include "core/rules/gem_color_code.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/references.h"
#include "game/battle/effects/pool_object.h"

namespace tarvo {

/// Everything that shows a gem colour. There is one built-in resource for each colour-blind mode. A colour
/// index is a gem's; look-ups answer null for what the definition lacks.
class AffinityDefinition : public Asset {
 public:
  static constexpr std::string_view KIND = "affinity_definition";

  struct AffinityColorsDefinition {
    Color RED{1, 0, 0.212f, 1};
    Color GREEN{0, 1, 0.33f, 1};
    Color BLUE{0, 0.714f, 1, 1};
    Color YELLOW{1, 0.98f, 0, 1};
    Color WHITE{0.1f, 0.1f, 0.1f, 1};

    /// `WHITE` for a code that is none of the four colours.
    Color GetByColorCode(tarvocore::GemColorCode code) const;
    void Describe(Fields& fields);
  };

  struct AffinityBonusEffectDefinition {
    tarvocore::GemColorCode ColorCode{};
    Handle<Node> EffectTemplate;  ///< Its root has an `AffinityBonusEffect`.

    void Describe(Fields& fields);
  };

  struct AffinityGemIconDefinition {
    tarvocore::GemColorCode ColorCode{};
    std::shared_ptr<tarvo::Sprite> Sprite;

    void Describe(Fields& fields);
  };

  struct PowerMeshVFXMaterialBundle {
    std::shared_ptr<Material> innerMaterial;
    std::shared_ptr<Material> borderSkillMaterial;
    std::shared_ptr<Material> borderAffinityMaterial;

    void Describe(Fields& fields);
  };

  /// The one for the mode that the player has chosen; null if it cannot be loaded.
  static std::shared_ptr<AffinityDefinition> Instance();
  /// Swaps the loaded definition if the mode has changed.
  static void RecacheInstance();
  void Describe(Fields& fields);

  const AffinityColorsDefinition& AffinityColors() const { return affinityColors; }
  const std::vector<PoolObject>& VfxObjectsPool() const { return vfxObjectsPool; }
  Handle<Node> GetAffinityBonusEffect(tarvocore::GemColorCode code) const;
  std::shared_ptr<Sprite> GetAffinityIcon(tarvocore::GemColorCode code) const;
  /// The nearest one for an index out of range.
  const PowerMeshVFXMaterialBundle& GetPowerMeshVfxMaterialBundle(int colorIndex) const;

  std::shared_ptr<Material> GetGemMaterial(int colorIndex) const;
  std::shared_ptr<Material> GetForeshadowGemMaterial(int colorIndex) const;
  std::shared_ptr<Material> GetCrashMaterial(int colorIndex) const;
  Handle<Node> GetCrashVfxTemplate(int colorIndex) const;
  Handle<Node> GetGemExplosionVfxTemplate_1x1(int colorIndex) const;
  Handle<Node> GetGemExplosionVfxTemplate_2x2(int colorIndex) const;
  Handle<Node> GetGemExplosionVfxTemplate_3x3(int colorIndex) const;
  Handle<Node> GetActiveSkillVfxTemplate(int colorIndex) const;
  int GetActiveSkillVfxLength() const { return static_cast<int>(activeSkillVFX.size()); }

 private:
  static constexpr std::size_t COLOR_COUNT = 4;

  using Materials = std::vector<std::shared_ptr<Material>>;
  using Effects = std::vector<Handle<Node>>;

  AffinityColorsDefinition affinityColors;
  std::vector<AffinityBonusEffectDefinition> affinityBonusEffects;
  std::vector<AffinityGemIconDefinition> affinityGemIcons;
  std::vector<PowerMeshVFXMaterialBundle> powerMeshVFXMaterialBundles;
  Materials gemColorMaterials;
  Materials foreshadowGemColorMaterials;
  Materials crashColorMaterials;
  Effects crashVFX = Effects(COLOR_COUNT);
  Effects gemExplosionVFX_1x1 = Effects(COLOR_COUNT);
  Effects gemExplosionVFX_2x2 = Effects(COLOR_COUNT);
  Effects gemExplosionVFX_3x3 = Effects(COLOR_COUNT);
  Effects activeSkillVFX = Effects(COLOR_COUNT);
  std::vector<PoolObject> vfxObjectsPool;
};

}  // namespace tarvo
