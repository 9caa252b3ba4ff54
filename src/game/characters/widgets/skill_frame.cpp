/*
 * Fills a skill card with name, description, icon and rarity background, or locks it when the
 * player may not see the skill. Configure first stores the skill, character and level, because the
 * visibility check and the icon load read them from the members. The icon arrives later through a
 * callback, which compares skills before it draws.
 */
#include "game/characters/widgets/skill_frame.h"

#include "base/strings.h"
#include "core/data/ability_database_element.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/content/characters/character_loader.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<SkillFrame> REGISTRATION("SkillFrame");

constexpr const char* DESCRIPTION_LOCALIZATION_PREFIX = "IDS_TARVO_D01_GP_CHARACTER_DESC_";

/// The first entry stands in for one that is missing.
template <class T>
std::shared_ptr<T> ByRarity(const std::vector<std::shared_ptr<T>>& table, int rarity) {
  // With three entries, rarity 5, rarity -1 and an entry that is null all give the first one; an
  // empty table gives null.
  if (rarity >= 0 && rarity < std::ssize(table) && table[rarity]) return table[rarity];
  return table.empty() ? nullptr : table.front();
}

}  // namespace

void SkillFrame::Describe(Fields& fields) {
  fields.Optional("iconImage", iconImage);
  fields.Optional("filledGroup", filledGroup);
  fields.Optional("emptyGroup", emptyGroup);
  fields.Optional("rarityBackgroundImages", rarityBackgroundImages);
  fields.Optional("nameLabel", nameLabel);
  fields.Optional("descLabel", descLabel);
}

void SkillFrame::Configure(const tarvocore::AbilityDatabaseElement& skill, std::string characterId, int level,
                           Look look) {
  // Only the address is kept, so the skill must outlive its use by this frame.
  configuredSkill = &skill;
  configuredCharacterId = std::move(characterId);
  configuredLevel = level;
  if (IsHiddenFromPlayer(look.SkipLock)) return Lock();

  const PuzzleDefinition& looks = *PuzzleDefinition::Instance();
  if (nameLabel) {
    nameLabel->SetText(UIManager::TranslateTerm(skill.DisplayName));
    // Without the rarity colour, the name takes the font of rarity 0.
    nameLabel->SetFont(ByRarity(looks.RarityFonts, look.UseRarityLabelColor ? skill.Rarity : 0));
  }
  if (descLabel)
    descLabel->SetText(UIManager::TranslateTerm(DESCRIPTION_LOCALIZATION_PREFIX + ToUpper(skill.Id)));
  if (iconImage) LoadIcon(look.IsMini);
  for (const auto& image : rarityBackgroundImages) {
    image->SetSprite(ByRarity(looks.SkillRarityUIBackgrounds, skill.Rarity));
  }
}

void SkillFrame::SetFilled(bool state) {
  if (filledGroup) filledGroup->SetActive(state);
  if (emptyGroup) emptyGroup->SetActive(!state);
}

bool SkillFrame::IsHiddenFromPlayer(bool skipLock) const {
  // Classes other than NORMAL are never hidden.
  if (configuredSkill->Class != tarvocore::AbilityClass::NORMAL) return false;
  // Without a player there is no record of the skill either.
  const auto player = PlayFabUserData::instance();
  const auto* record = player ? player->GetPlayerSkill(configuredSkill->Id) : nullptr;
  // Decided before skipLock is looked at, so a skill without a record is hidden even when the
  // caller asks to skip the lock.
  if (!record) return true;
  const auto* character = player->GetPlayerCharacter(configuredCharacterId);
  const bool isEquipped = character && std::ranges::count(character->CachedSkillIds, configuredSkill->Id) > 0;
  // Being equipped is enough to show a skill, even if its record is not unlocked.
  return !isEquipped && !record->Unlocked() && !skipLock;
}

void SkillFrame::LoadIcon(bool isMini) {
  // Off until the new icon arrives, so that the previous skill's picture does not show under the
  // new name.
  iconImage->SetEnabled(false);
  const auto show = [this, skill = configuredSkill](std::shared_ptr<Sprite> icon) {
    // If the frame is configured for skill A and then for B before A's icon has loaded, the late
    // icon finds B configured and is dropped.
    if (skill != configuredSkill) return;
    iconImage->SetSprite(std::move(icon));
    iconImage->SetEnabled(true);
  };
  CharacterLoader::LoadSkillIcon(configuredCharacterId, configuredSkill->Id,
                                 isMini ? SkillIconType::Mini : SkillIconType::Card, WhileAlive(this, show));
}

}  // namespace tarvo
