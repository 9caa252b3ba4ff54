/*
 * Works out the bundle and sprite name of each character picture from an id, and paints a model's
 * materials with one of its colour sets. The picture requests end in one asynchronous sprite load
 * that takes over the caller's callback, except that a skill index out of range is answered at
 * once with null. Colours pass through the three UpdateModelColors overloads in turn: model id and
 * set index, then hex strings, then the values written to the materials. The table behind them
 * comes from the backend's title data, so nothing is painted before that has loaded.
 */
#include <algorithm>

#include "base/log.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/content/packages/asset_bundle_manager.h"

namespace tarvo {
namespace {

constexpr const char* ICON_BUNDLE_SUFFIX = "_icons";
constexpr const char* BUNDLE_NAME_CHARACTER_SELECT_ICONS = "char_icons_";
constexpr std::size_t COLOR_SLOTS = 6;
/// The colour sets of each model that the content has portraits of, the first included (the series "palettes"
/// of the cast's pictures); the portrait of set n ends in this suffix and n, that of the first in nothing.
constexpr int PORTRAIT_COLOR_SETS = 3;
constexpr const char* PORTRAIT_COLOR_SUFFIX = "_c";
/// The portraits that come in every colour, all in the package that the models of one skin number share.
constexpr IconType PORTRAITS_IN_EVERY_COLOR[] = {IconType::CharacterPortrait, IconType::Selection,
                                                 IconType::PlayerProfilePortrait};

struct IconPlace {
  const char* Suffix;
  /// In the package that all characters of one skin number share, rather than the character's own.
  bool IsShared = false;
};

// Read with at(), so an icon type without a row here throws std::out_of_range. Two types may name
// one sprite: SupportButton loads the same one as CharacterPortrait, and PlayerProfilePortrait the
// same as RewardIcon.
const std::map<IconType, IconPlace> IconSuffixLookup = {
    {IconType::None, {"_unknown"}},
    {IconType::CharacterPortrait, {"_cp_01", true}},
    {IconType::HealthbarSupport, {"_cp_02"}},
    {IconType::Selection, {"_cp_03", true}},
    {IconType::RewardIcon, {"_cp_04", true}},
    {IconType::SupportButton, {"_cp_01", true}},
    {IconType::Skill1Button, {"_sp_01"}},
    {IconType::Skill2Button, {"_sp_02"}},
    {IconType::Skill3Button, {"_sp_03"}},
    {IconType::ShopFragments, {"_cf_01"}},
    {IconType::SuperTransition, {"_st_char"}},
    {IconType::PlayerProfilePortrait, {"_cp_04", true}},
};

const std::map<SkillIconType, const char*> SKILL_ICON_SUFFIXES = {
    {SkillIconType::Full, ""}, {SkillIconType::Card, "_card"}, {SkillIconType::Mini, "_mini"}};

// The place in this array is the index that callers pass: 0 to 2 are the skill buttons, while 3
// and 4 both give the Selection picture.
constexpr IconType SKILL_BUTTON_ICONS[] = {IconType::Skill1Button, IconType::Skill2Button,
                                           IconType::Skill3Button, IconType::Selection, IconType::Selection};

// Empty until SkinColors() has read the title data once; later calls answer from here.
struct HeldSkinColors {
  std::optional<CharacterLoader::ColorTable> Table;
};

}  // namespace

void CharacterLoader::LoadIcon(const std::string& characterId, IconType iconType, LoadIconCallback callback) {
  const auto& [suffix, isShared] = IconSuffixLookup.at(iconType);
  // For the id "hero_02", Selection is looked up in "char_icons_02" as "hero_02_cp_03", and
  // Skill1Button in "hero_02_icons" as "hero_02_sp_01".
  const std::string bundleName = isShared ? BUNDLE_NAME_CHARACTER_SELECT_ICONS + GetIDSkinNumber(characterId)
                                          : characterId + ICON_BUNDLE_SUFFIX;
  AssetBundleManager::LoadAssetFromBundleAsync<Sprite>(bundleName, characterId + suffix, std::move(callback));
}

void CharacterLoader::LoadPortraitOfLook(const std::string& characterId, const std::string& skinId,
                                         int colorIndex, IconType iconType, LoadIconCallback callback) {
  // An empty skin id means the character's own model.
  const std::string& modelId = skinId.empty() ? characterId : skinId;
  // Set 0 has no colour suffix and sets from 3 up have no portrait, so both fall back to the plain
  // picture, as do icon types that come in one colour. Set 2 of Selection for "hero_02" goes on
  // below to "hero_02_cp_03_c2". The shared bundle is used there without asking IsShared, which
  // holds as long as each type in PORTRAITS_IN_EVERY_COLOR is marked shared above.
  if (colorIndex < 1 || colorIndex >= PORTRAIT_COLOR_SETS ||
      !std::ranges::count(PORTRAITS_IN_EVERY_COLOR, iconType))
    return LoadIcon(modelId, iconType, std::move(callback));
  const char* suffix = IconSuffixLookup.at(iconType).Suffix;
  AssetBundleManager::LoadAssetFromBundleAsync<Sprite>(
      BUNDLE_NAME_CHARACTER_SELECT_ICONS + GetIDSkinNumber(modelId),
      fmt::format("{}{}{}{}", modelId, suffix, PORTRAIT_COLOR_SUFFIX, colorIndex), std::move(callback));
}

void CharacterLoader::LoadSkillIcon(const std::string& characterId, const std::string& skillId,
                                    SkillIconType skillIconType, LoadIconCallback callback) {
  AssetBundleManager::LoadAssetFromBundleAsync<Sprite>(
      characterId + ICON_BUNDLE_SUFFIX, skillId + SKILL_ICON_SUFFIXES.at(skillIconType), std::move(callback));
}

void CharacterLoader::LoadSkillIcon(const std::string& characterId, int index, LoadIconCallback callback) {
  if (index < 0 || index >= std::ssize(SKILL_BUTTON_ICONS)) {
    Log::Warning("No character skill icon at index {}", index);
    return callback(nullptr);
  }
  LoadIcon(characterId, SKILL_BUTTON_ICONS[index], std::move(callback));
}

std::string CharacterLoader::GetIDSkinNumber(const std::string& characterId) {
  // "hero_02" gives "02". Without an underscore rfind returns npos, which wraps to 0 when 1 is
  // added, so the whole id comes back.
  return characterId.substr(characterId.rfind('_') + 1);
}

// Null until the title data is there. A miss is not remembered, so a later call tries again; once
// filled, the table is not replaced here.
const CharacterLoader::ColorTable* CharacterLoader::SkinColors() {
  auto& table = Engine::Service<HeldSkinColors>().Table;
  if (!table) {
    const auto backend = PlayFabManager::instance();
    if (backend && backend->IsTitleDataLoaded()) table = backend->GetTitleData<ColorTable>("SkinColors");
  }
  return table ? &*table : nullptr;
}

void CharacterLoader::UpdateModelColors(Node& root, const std::string& modelId, int colorIndex) {
  const ColorTable* table = SkinColors();
  if (!table || !table->contains(modelId)) return;
  const auto& colorSets = table->at(modelId);
  // An index outside the model's sets leaves its colours as they are, just like an unknown model.
  if (colorIndex >= 0 && colorIndex < std::ssize(colorSets)) UpdateModelColors(root, colorSets[colorIndex]);
}

void CharacterLoader::UpdateModelColors(Node& root, const std::vector<std::string>& hexColors) {
  std::vector<Color> colors;
  for (const std::string& text : hexColors) {
    // Text that does not parse still takes up its place as a clear colour, so that the colours
    // after it keep their slots.
    colors.push_back(Color::Parse(text).value_or(Color::Clear()));
  }
  UpdateModelColors(root, colors);
}

void CharacterLoader::UpdateModelColors(Node& root, const std::vector<Color>& colors) {
  for (SkinnedMeshRenderer* renderer : root.GetAllInChildren<SkinnedMeshRenderer>()) {
    for (const auto& material : renderer->MaterialInstances()) {
      // Slots count from 0 but the properties from 1, so colors[0] goes to "_Color1". Colours
      // after the sixth are ignored, and with fewer than six the remaining properties keep their
      // values.
      for (std::size_t slot = 0; slot < std::min(colors.size(), COLOR_SLOTS); ++slot) {
        material->SetColor(fmt::format("_Color{}", slot + 1), colors[slot]);
      }
    }
  }
}

void CharacterLoader::AddFadeToCharacter(Node& fadeParent) {
  Instantiate(*PuzzleDefinition::Instance()->CharacterSkinFader, &fadeParent);
}

}  // namespace tarvo
