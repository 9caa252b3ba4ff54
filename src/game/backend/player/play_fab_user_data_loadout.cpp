/*
 * Holds the characters and skills the player owns and the loadout in use. LoadPlayerCharacters
 * fills the maps from the backend, and the lookups search them directly or through
 * OwnedCollection, which combines them with the game data. A new loadout is sent off first and
 * becomes active only in the form the backend returns.
 */
#include "base/log.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {

using tarvocore::PlayerLoadout;

tarvocore::Collection PlayFabUserData::OwnedCollection() {
  return {Characters, Skills, GameData::Levels(), GameData::CharacterDB()};
}

// The pointer leads into Characters, which a reply in LoadPlayerCharacters replaces as a whole, so
// look it up again after a load.
tarvocore::PlayerCharacter* PlayFabUserData::GetPlayerCharacter(const std::string& characterId) {
  const auto found = Characters.find(characterId);
  return found == Characters.end() ? nullptr : &found->second;
}

tarvocore::PlayerCharacterSkill* PlayFabUserData::GetPlayerSkill(const std::string& skillDatabaseId) {
  // The owner's id is derived from the skill's id, so callers need only the latter.
  return OwnedCollection().FindSkill(tarvocore::Reward::GetCharacterIdFromSkillReward(skillDatabaseId),
                                     skillDatabaseId);
}

std::string PlayFabUserData::GetCachedSkinForCharacter(const std::string& characterId) const {
  const auto found = Characters.find(characterId);
  // For a character the player doesn't own, the character's id serves as the skin.
  return found == Characters.end() ? characterId : found->second.GetCachedSkin();
}

void PlayFabUserData::LoadPlayerCharacters(Action onLoadFinished) {
  static constexpr std::string_view FAILURE = "Error trying to load player characters";
  const auto onReply = [this, onLoadFinished](const CloudScriptReply& reply) {
    using Result = tarvocore::CharacterInfoLoadResult;
    const auto loaded = reply.Error ? std::nullopt : TryFromJson<Result>(reply.FunctionResult);
    if (!loaded) Log::Warning(FAILURE);
    // A reply with an error or an unreadable result empties both maps. A failed request, handled
    // in onError, leaves them alone. Either way onLoadFinished is called, so it signals the end
    // and not success.
    Result result = loaded.value_or(Result());
    Characters = std::move(result.UserCharacters);
    Skills = std::move(result.UserSkills);
    // Only this step waits for game data; the maps are filled without it.
    if (GameData::IsLoaded()) OwnedCollection().EquipDefaultSkills();
    CallIfSet(onLoadFinished);
  };
  const auto onError = [onLoadFinished](const BackendError& error) {
    Log::Warning(FAILURE);
    PlayFabManager::LogPlayFabError(error, "ExecuteCloudScript");
    CallIfSet(onLoadFinished);
  };
  BackendClient::Current().ExecuteCloudScript({"initializePlayerCharacters"}, WhileAlive(this, onReply),
                                              onError);
}

PlayerLoadout* PlayFabUserData::ActiveLoadout() {
  if (!activeLoadOut) return nullptr;
  // Done on each access, so the loadout is matched with the collection before a caller sees it.
  OwnedCollection().Refresh(*activeLoadOut);
  return &*activeLoadOut;
}

void PlayFabUserData::SetActiveLoadout(std::optional<PlayerLoadout> loadout) {
  activeLoadOut = std::move(loadout);
  onActiveLoadoutChanged();
}

void PlayFabUserData::SetPlayerLoadout(const PlayerLoadout& newLoadout, Action onSuccess, Action onFailure) {
  Json choices = Json::Object();
  // Sends the choices for all owned characters, not just those in the new loadout.
  for (const auto& [id, character] : Characters)
    choices.Set(id, ToJson(character.Stripped()));

  // Nothing has changed locally at this point, but the event makes listeners show the kept loadout
  // again.
  const Action keepLoadout = WhileAlive(this, [this, onFailure] {
    onActiveLoadoutChanged();
    CallIfSet(onFailure);
  });
  const auto onReply = [this, keepLoadout, onSuccess, onFailure](const CloudScriptReply& reply) {
    const auto result = TryFromJson<tarvocore::LoadoutUpdateResult>(reply.FunctionResult);
    if (!result) return keepLoadout();
    const bool isAccepted = !reply.Error && result->ValidationError.empty();
    if (!isAccepted) Log::Error("Team validation failed: {}", result->ValidationError);
    // Taken over after a rejection too, so the local loadout follows the backend's answer and not
    // the player's request.
    SetActiveLoadout(result->ActivePlayerLoadout);
    if (isAccepted) onPlayerCharactersChanged();
    CallIfSet(isAccepted ? onSuccess : onFailure);
  };
  BackendClient::Current().ExecuteCloudScript(
      {"setCharacterData",
       Json::Object({{"ActivePlayerLoadout", ToJson(newLoadout)}, {"UserCharacters", choices}})},
      WhileAlive(this, onReply),
      PlayFabManager::LogErrorAs("ExecuteCloudScript - setCharacterData", IgnoringArguments(keepLoadout)));
}

}  // namespace tarvo
