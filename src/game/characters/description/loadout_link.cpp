/*
 * Connects the description screen with the loadout widget or, when there is no widget, with the
 * player's active loadout. Saving goes to the widget first; without one, Composed copies the
 * active loadout, fills in the looks and skills cached in the character records, and the copy is
 * sent only if it differs. No state is kept here: each function looks up the singletons it needs
 * when called.
 */
#include "game/characters/description/loadout_link.h"

#include "game/backend/player/play_fab_user_data.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/characters/team_shop.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo::DescriptionLoadoutLink {
namespace {

/// The active loadout in the looks and skills that its characters' records now hold.
tarvocore::PlayerLoadout Composed(const tarvocore::PlayerLoadout& active) {
  auto& player = *PlayFabUserData::instance();
  tarvocore::PlayerLoadout loadout = active;
  const auto lookOf = [&](const std::string& id) {
    const auto* record = player.GetPlayerCharacter(id);
    const std::string skin = record ? record->GetCachedSkin() : id;
    // A base look is written as an empty skin: for the id "A", a cached skin "A" gives an empty
    // string and a cached "A2" stays "A2". An id without a record gives an empty skin and colour
    // 0.
    return std::pair{skin == id ? std::string() : skin, record ? record->GetCachedColor(skin) : 0};
  };
  std::tie(loadout.MainCharacterSkinID, loadout.MainCharacterColorIndex) = lookOf(loadout.MainCharacterID);
  if (const auto* main = player.GetPlayerCharacter(loadout.MainCharacterID);
      main && !main->CachedSkillIds.empty())
    loadout.SkillIDs = main->CachedSkillIds;
  // Both lists are sized to the supports first, because the loop writes by slot index; a slot with
  // an empty id keeps the entry it has.
  loadout.SupportCharacterSkinIDs.resize(loadout.SupportCharacterIDs.size());
  loadout.SupportCharacterColorIndices.resize(loadout.SupportCharacterIDs.size());
  for (std::size_t slot = 0; slot < loadout.SupportCharacterIDs.size(); ++slot) {
    const std::string& id = loadout.SupportCharacterIDs[slot];
    if (!id.empty())
      std::tie(loadout.SupportCharacterSkinIDs[slot], loadout.SupportCharacterColorIndices[slot]) =
          lookOf(id);
  }
  return loadout;
}

}  // namespace

void HideWidget() {
  if (auto* widget = LoadoutWidget::Instance()) widget->SetActive(false);
}

void RestoreWidget() {
  if (auto* widget = LoadoutWidget::Instance(); widget && !TeamShop::instance()->IsShopOpen())
    widget->Initialize(nullptr, /*interactable=*/true);
}

bool IsInLoadoutThatApplies(const std::string& characterId) {
  const auto& ui = *UIManager::instance();
  // Tested before the shop, so the widget's slots decide when both screens show; without a widget
  // the answer is then false.
  if (ui.IsShowing(ScreenNames::CharacterSelect)) {
    const auto* widget = LoadoutWidget::Instance();
    return widget && widget->CharacterInCurrentLoadout(characterId);
  }
  if (ui.IsShowing(ScreenNames::Shop)) return true;
  const auto* active = PlayFabUserData::instance()->ActiveLoadout();
  return active && active->IsCharacterInLoadout(characterId);
}

void SaveConfiguredLoadout() {
  // The widget keeps the active loadout's supports unless its slots hold the player's own.
  if (auto* widget = LoadoutWidget::Instance()) {
    widget->SaveConfiguredLoadout();
    return;
  }
  // Opened without a widget: what the player chose here must still reach the backend.
  auto& player = *PlayFabUserData::instance();
  const auto* active = player.ActiveLoadout();
  if (!active) return;
  const tarvocore::PlayerLoadout loadout = Composed(*active);
  if (!loadout.Equals(*active)) player.SetPlayerLoadout(loadout);
}

}  // namespace tarvo::DescriptionLoadoutLink
