#include "game/characters/description/loadout_link.h"

#include "game/backend/player/play_fab_user_data.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo::DescriptionLoadoutLink {
namespace {

/// The loadout with each member in the look that its record now holds, and the main character's skills.
tarvocore::PlayerLoadout Composed(const tarvocore::PlayerLoadout& active) {
  auto& player = *PlayFabUserData::instance();
  tarvocore::PlayerLoadout loadout = active;
  const auto skinOf = [&](const std::string& id) {
    const auto* record = player.GetPlayerCharacter(id);
    const std::string skin = record ? record->GetCachedSkin() : id;
    return std::pair{skin == id ? std::string() : skin, record ? record->GetCachedColor(skin) : 0};
  };
  if (const auto* main = player.GetPlayerCharacter(loadout.MainCharacterID)) {
    std::tie(loadout.MainCharacterSkinID, loadout.MainCharacterColorIndex) = skinOf(loadout.MainCharacterID);
    if (!main->CachedSkillIds.empty()) loadout.SkillIDs = main->CachedSkillIds;
  }
  for (std::size_t slot = 0; slot < loadout.SupportCharacterIDs.size(); ++slot) {
    const std::string& id = loadout.SupportCharacterIDs[slot];
    if (id.empty()) continue;
    loadout.SupportCharacterSkinIDs.resize(loadout.SupportCharacterIDs.size());
    loadout.SupportCharacterColorIndices.resize(loadout.SupportCharacterIDs.size());
    std::tie(loadout.SupportCharacterSkinIDs[slot], loadout.SupportCharacterColorIndices[slot]) = skinOf(id);
  }
  return loadout;
}

}  // namespace

void HideWidget() {}

void RestoreWidget() {}

bool IsInLoadoutThatApplies(const std::string& characterId) {
  if (UIManager::instance()->IsShowing(ScreenNames::Shop)) return true;
  const auto* active = PlayFabUserData::instance()->ActiveLoadout();
  return active && active->IsCharacterInLoadout(characterId);
}

void SaveConfiguredLoadout() {
  auto& player = *PlayFabUserData::instance();
  const auto* active = player.ActiveLoadout();
  if (!active) return;
  const tarvocore::PlayerLoadout loadout = Composed(*active);
  // The records' choices travel with it.
  if (!loadout.Equals(*active)) player.SetPlayerLoadout(loadout);
}

}  // namespace tarvo::DescriptionLoadoutLink
