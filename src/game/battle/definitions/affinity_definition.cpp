/*
 * Loads the gem-colour definition for the current colour-blind mode and serves look-ups from it.
 * `Instance` goes through `RecacheInstance`, so the definition is loaded on first use and replaced
 * once the mode differs, with the cached copy kept in an engine service. Look-ups by colour code
 * search a list or use a switch, while look-ups by colour index go straight into a list. The
 * `Describe` methods tie keys in the stored data to the fields that these look-ups read.
 */
#include "game/battle/definitions/affinity_definition.h"

#include "engine/assets/resources.h"
#include "engine/scene/engine.h"
#include "game/backend/player/game_options.h"
#include "game/content/resource_constants.h"

namespace tarvo {
namespace {

using tarvocore::GemColorCode;

// The two fields are replaced together, so the mode tells which asset is loaded. While `Asset` is
// null, the mode is only a starting value.
struct CachedAffinityDefinition {
  ColorBlindMode cachedColorBlindMode = ColorBlindMode::Default;
  std::shared_ptr<AffinityDefinition> Asset;
};

// The lambda runs during static initialisation and gives the options a pointer to
// `RecacheInstance`. The bool exists only to make that happen.
[[maybe_unused]] const bool RECACHES_WITH_THE_OPTIONS = [] {
  GameOptions::RecacheColorBlindAssets = &AffinityDefinition::RecacheInstance;
  return true;
}();

// An index outside the list gives an empty `T`, such as a null pointer. `std::ssize` is signed, so
// a negative index is not converted to a large unsigned one.
template <class T>
T GetObjectFromArray(const std::vector<T>& items, int index) {
  return index >= 0 && index < std::ssize(items) ? items[index] : T();
}

}  // namespace

std::shared_ptr<AffinityDefinition> AffinityDefinition::Instance() {
  RecacheInstance();
  return Engine::Service<CachedAffinityDefinition>().Asset;
}

void AffinityDefinition::RecacheInstance() {
  auto& cache = Engine::Service<CachedAffinityDefinition>();
  const auto options = GameOptions::instance();  // Empty while the game quits.
  // Without options the last mode stands, so an asset that is already loaded is kept.
  const ColorBlindMode mode = options ? options->ColorBlindMode() : cache.cachedColorBlindMode;
  // Equal modes are not enough: at the start the cached mode is `Default` with nothing loaded, and
  // the null `Asset` forces the first load.
  if (cache.Asset && cache.cachedColorBlindMode == mode) return;

  // Noted before the assignment overwrites the old pointer. Unloading has to follow the
  // assignment, because until then the cache itself still holds the old definition.
  const bool isSwap = cache.Asset != nullptr;
  cache = {mode, Resources::Load<AffinityDefinition>(ResourceConstants::AFFINITY_DEFINITIONS.at(mode))};
  if (isSwap) Resources::UnloadUnusedAssets();
}

Color AffinityDefinition::AffinityColorsDefinition::GetByColorCode(GemColorCode code) const {
  switch (code) {
    case GemColorCode::R:
      return RED;
    case GemColorCode::G:
      return GREEN;
    case GemColorCode::B:
      return BLUE;
    case GemColorCode::Y:
      return YELLOW;
    default:
      return WHITE;
  }
}

Handle<Node> AffinityDefinition::GetAffinityBonusEffect(GemColorCode code) const {
  // The first entry with the code wins if there are several.
  const auto bonus = std::ranges::find(affinityBonusEffects, code, &AffinityBonusEffectDefinition::ColorCode);
  return bonus == affinityBonusEffects.end() ? Handle<Node>() : bonus->EffectTemplate;
}

std::shared_ptr<Sprite> AffinityDefinition::GetAffinityIcon(GemColorCode code) const {
  const auto icon = std::ranges::find(affinityGemIcons, code, &AffinityGemIconDefinition::ColorCode);
  return icon == affinityGemIcons.end() ? nullptr : icon->Sprite;
}

const AffinityDefinition::PowerMeshVFXMaterialBundle& AffinityDefinition::GetPowerMeshVfxMaterialBundle(
    int colorIndex) const {
  const int last = static_cast<int>(powerMeshVFXMaterialBundles.size()) - 1;
  // With four bundles, index 7 gives bundle 3 and index -1 gives bundle 0. The list must not be
  // empty: `last` is then -1, `max` raises it to 0 and `at` throws `std::out_of_range`. The
  // reference is valid only while the definition lives.
  return powerMeshVFXMaterialBundles.at(std::max(0, std::min(colorIndex, last)));
}

std::shared_ptr<Material> AffinityDefinition::GetGemMaterial(int colorIndex) const {
  return GetObjectFromArray(gemColorMaterials, colorIndex);
}

std::shared_ptr<Material> AffinityDefinition::GetForeshadowGemMaterial(int colorIndex) const {
  return GetObjectFromArray(foreshadowGemColorMaterials, colorIndex);
}

std::shared_ptr<Material> AffinityDefinition::GetCrashMaterial(int colorIndex) const {
  return GetObjectFromArray(crashColorMaterials, colorIndex);
}

Handle<Node> AffinityDefinition::GetCrashVfxTemplate(int colorIndex) const {
  return GetObjectFromArray(crashVFX, colorIndex);
}

Handle<Node> AffinityDefinition::GetGemExplosionVfxTemplate_1x1(int colorIndex) const {
  return GetObjectFromArray(gemExplosionVFX_1x1, colorIndex);
}

Handle<Node> AffinityDefinition::GetGemExplosionVfxTemplate_2x2(int colorIndex) const {
  return GetObjectFromArray(gemExplosionVFX_2x2, colorIndex);
}

Handle<Node> AffinityDefinition::GetGemExplosionVfxTemplate_3x3(int colorIndex) const {
  return GetObjectFromArray(gemExplosionVFX_3x3, colorIndex);
}

Handle<Node> AffinityDefinition::GetActiveSkillVfxTemplate(int colorIndex) const {
  return GetObjectFromArray(activeSkillVFX, colorIndex);
}

// The strings are the keys used in stored definitions, so renaming one breaks its match with
// existing data.
void AffinityDefinition::Describe(Fields& fields) {
  fields.Optional("affinityColors", affinityColors);
  fields.Optional("affinityBonusEffects", affinityBonusEffects);
  fields.Optional("affinityGemIcons", affinityGemIcons);
  fields.Optional("powerMeshVFXMaterialBundles", powerMeshVFXMaterialBundles);
  fields.Optional("gemColorMaterials", gemColorMaterials);
  fields.Optional("foreshadowGemColorMaterials", foreshadowGemColorMaterials);
  fields.Optional("crashColorMaterials", crashColorMaterials);
  fields.Optional("crashVFX", crashVFX);
  fields.Optional("gemExplosionVFX_1x1", gemExplosionVFX_1x1);
  fields.Optional("gemExplosionVFX_2x2", gemExplosionVFX_2x2);
  fields.Optional("gemExplosionVFX_3x3", gemExplosionVFX_3x3);
  fields.Optional("activeSkillVFX", activeSkillVFX);
  fields.Optional("vfxObjectsPool", vfxObjectsPool);
}

void AffinityDefinition::AffinityColorsDefinition::Describe(Fields& fields) {
  fields.Optional("RED", RED);
  fields.Optional("GREEN", GREEN);
  fields.Optional("BLUE", BLUE);
  fields.Optional("YELLOW", YELLOW);
  fields.Optional("WHITE", WHITE);
}

void AffinityDefinition::AffinityBonusEffectDefinition::Describe(Fields& fields) {
  fields.Required("ColorCode", ColorCode);
  fields.Required("EffectTemplate", EffectTemplate);
}

void AffinityDefinition::AffinityGemIconDefinition::Describe(Fields& fields) {
  fields.Required("ColorCode", ColorCode);
  fields.Required("Sprite", Sprite);
}

void AffinityDefinition::PowerMeshVFXMaterialBundle::Describe(Fields& fields) {
  fields.Required("innerMaterial", innerMaterial);
  fields.Required("borderSkillMaterial", borderSkillMaterial);
  fields.Required("borderAffinityMaterial", borderAffinityMaterial);
}

}  // namespace tarvo
