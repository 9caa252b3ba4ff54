/*
 * Applies rewards and purchases to the local collection. Fragments and colours are booked at once,
 * with badge marks or analytics events following a successful change. Levelling up waits for the
 * backend and then charges the price and copies the new state. Gifts are only requested here;
 * their contents aren't applied.
 */
#include "base/log.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/badges/badge_options.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {

using tarvocore::PlayerCharacter;

bool PlayFabUserData::AddFragmentsToCharacter(const std::string& characterId, int amount) {
  // Unless the collection answers true, the character is neither marked as unseen nor logged as
  // unlocked.
  if (!OwnedCollection().AddFragmentsToCharacter(characterId, amount)) return false;
  BadgeOptions::SetCharacterAsUnseen(characterId);
  TarvoEvent::instance()->LogUnlockCharacter(characterId);
  return true;
}

bool PlayFabUserData::AddFragmentsToSkill(const std::string& characterId, const std::string& skillId,
                                          int amount) {
  if (!OwnedCollection().AddFragmentsToSkill(characterId, skillId, amount)) return false;
  BadgeOptions::SetCharacterSkillAsUnseen(skillId);
  return true;
}

void PlayFabUserData::UnlockColor(const std::string& characterId, const std::string& skinId, int colorId,
                                  const std::string& source) {
  PlayerCharacter* character = GetPlayerCharacter(characterId);
  // For a character the player doesn't own, no event is logged either.
  if (!character) return;
  character->UnlockColor(skinId, colorId);
  TarvoEvent::instance()->LogUnlockCostume(characterId, skinId, colorId, source);
}

void PlayFabUserData::UnlockCostume(const std::string& characterId, const std::string& skinId,
                                    const std::string& source) {
  // A costume is unlocked through its colour 0 and logged in the same way as a colour.
  UnlockColor(characterId, skinId, 0, source);
}

void PlayFabUserData::LevelUpCharacter(const std::string& characterId,
                                       std::function<void(const PlayerCharacter*)> onUpdateFinished) {
  // Returns without calling onUpdateFinished when the character isn't owned.
  if (!Characters.contains(characterId)) return;
  const auto onResult = [this, characterId, onUpdateFinished](const PlayerCharacter& result) {
    PlayerCharacter* local = GetPlayerCharacter(characterId);
    // An unchanged level means there is nothing to charge, so neither balance nor character is
    // touched.
    if (local && local->CharacterLevel != result.CharacterLevel) {
      // The price is looked up with the old level, so this must come before UpdateFrom. If the
      // step costs 500, the balance changes by -500 and then the level rises.
      if (const auto* step = GameData::Levels().GetCharacterLevelDefinition(*local)) {
        AddAmountOfCurrency(tarvocore::SoftCurrencyPlayFabKey, -step->SoftCurrencyNeeded, true);
      }
      local->UpdateFrom(result);
    }
    // The pointer is valid only during the callback, which gets null after a backend error.
    CallIfSet(onUpdateFinished, &result);
  };
  const auto onError = [onUpdateFinished](const BackendError&) { CallIfSet(onUpdateFinished, nullptr); };
  BackendClient::Current().CallFunction<PlayerCharacter>(
      {"levelUpCharacter", Json::Object({{"CharacterID", characterId}})}, WhileAlive(this, onResult),
      PlayFabManager::LogErrorAs("ExecuteCloudScript", onError));
}

void PlayFabUserData::GrantGiftItems() {
  // Cleared before the answer is known, and it stays cleared if the request fails.
  ShowStartupGiftPopup = false;
  BackendClient::Current().CallFunction({"grantGiftItems"}, {}, [](const BackendError& error) {
    Log::Warning("Error trying to grant gift characters");
    PlayFabManager::LogPlayFabError(error, "ExecuteCloudScript");
  });
}

void PlayFabUserData::CleanupSkillPurchases() {
  for (auto& [characterId, skills] : Skills) {
    for (auto& [skillId, skill] : skills)
      skill.PurchaseCount = 0;
  }
}

}  // namespace tarvo
