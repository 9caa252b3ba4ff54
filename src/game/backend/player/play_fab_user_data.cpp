/*
 * Keeps the player's settings in memory and stores each under its own backend key through
 * `WriteUserData`. Setters backed by a private field swap the new value in first and send it only
 * if it differs, so getters need not wait for the answer; the language is taken over only on
 * success. `Start` hooks the object to log-in and chat, while `ForgetPreviousPlayer` drops session
 * state once the account id has changed.
 */
#include "game/backend/player/play_fab_user_data.h"

#include "core/data/constants.h"
#include "engine/localization/localization.h"
#include "game/backend/game_data.h"
#include "game/backend/session/chat_link.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/backend/title/arenas.h"
#include "game/shell/screens/scene_loader.h"

namespace tarvo {
namespace {

const RegisterComponent<PlayFabUserData> REGISTRATION("PlayFabUserData");

using namespace tarvocore::Constants;
using enum tarvocore::UserDataPermission;

// The initialiser runs for its side effect, installing the arena choice during static
// initialisation. The player is looked up at each call, because no instance need exist yet;
// without one, or while `SelectedArena` is empty, the default arena is used.
[[maybe_unused]] const bool CHOOSES_THE_MENU_ARENA = [] {
  SceneLoader::MenuArena = [] {
    const auto player = PlayFabUserData::instance();
    return player && !player->SelectedArena().empty() ? player->SelectedArena() : Arenas::DefaultArenaId();
  };
  return true;
}();

}  // namespace

void PlayFabUserData::Start() {
  LoadSeenCharacterBadges();
  LoadScreenSeenBadges();
  LoadSeenSkillBadges();
  RegisterBadges();
  PlayFabManager::instance()->onPlayerLogin.Subscribe(this, &PlayFabUserData::UpdatePlayerSegments);
  if (const auto chat = ChatLink::Get()) {
    chat->OnPrivateMessageReceived.Subscribe(this, &PlayFabUserData::HandlePrivateMessage);
  }
}

/// What a new account lacks is not replaced by reading it, and would otherwise be taken for its own.
void PlayFabUserData::ForgetPreviousPlayer() {
  const auto session = PlayFabManager::instance();
  // `exchange` records the new owner and yields the old one, so reading the same account again
  // clears nothing. Going from "A" to "B" it yields "A", which differs, and the reset below runs.
  if (std::exchange(ownerId, session->PlayFabId) == session->PlayFabId) return;
  session->ChatHistory.clear();
  session->MessagesToSelf.clear();
  Friends.reset();
  FriendData.reset();
  FriendRequests.clear();
  OutgoingFriendRequests.clear();
  WorldTourUnclaimedRewards.reset();
  unansweredSeasonClaim.reset();
  ShowStartupGiftPopup = false;
  previousLoginTime.reset();
  fortuneWheel.reset();  // With it go the answers still due to the previous player's wheel.
}

DateTime PlayFabUserData::CurrentLoginTime() const {
  // `MinValue` marks a log-in time that is not known; the device's clock then stands in.
  const bool isKnown = UserAccountInfo && UserAccountInfo->LastLogin != DateTime::MinValue();
  return isKnown ? UserAccountInfo->LastLogin : Time::UtcNow();
}

bool PlayFabUserData::IsSupportSlot1Unlocked() const {
  // The threshold itself counts: with 5 required, four completed battles leave the slot locked and
  // the fifth opens it.
  return numberOfPVPBattlesCompleted >= GameData::Gameplay().MinVictoriesToUnlockSupport1;
}

bool PlayFabUserData::IsSupportSlot2Unlocked() const {
  return numberOfPVPBattlesCompleted >= GameData::Gameplay().MinVictoriesToUnlockSupport2;
}

void PlayFabUserData::WriteUserData(std::string_view key, std::string value,
                                    tarvocore::UserDataPermission permission, Action onSuccess,
                                    BackendErrorCallback onError) {
  const Json data = Json::Object({{std::string(key), std::move(value)}});
  BackendClient::Current().Call(
      "UpdateUserData", Json::Object({{"Data", data}, {"Permission", ToJson(permission)}}),
      [onSuccess](const Json&) { CallIfSet(onSuccess); }, std::move(onError));
}

void PlayFabUserData::UpdatePlayerInfo(std::string_view key, const Json& toSave) {
  WriteUserData(key, toSave.Dump(), Private, WhileAlive(this, [this] { onPlayerDataChanged(); }),
                PlayFabManager::LogErrorAs("UpdateUserData - UpdatePlayerInfo(string key, object toSave)"));
}

void PlayFabUserData::UpdatePlayerPreviousLoginTime() {
  // This session's log-in goes under the key for the previous one; the `previousLoginTime` field
  // is left alone, so this run still reports the earlier time.
  WriteUserData(PREVIOUS_LOGIN_TIME, CurrentLoginTime().ToString(), Public);
}

void PlayFabUserData::SetAvatar(const std::string& avatar) {
  // The new avatar is readable at once and stays if the write fails; only the event waits for
  // success.
  Avatar = avatar;
  WriteUserData(tarvocore::PlayerAvatarPlayFabKey, avatar, Public,
                WhileAlive(this, [this] { onPlayerDataChanged(); }),
                PlayFabManager::LogErrorAs("UpdateUserData - Avatar"));
}

void PlayFabUserData::CheckLanguage() {
  const std::string current = Localization::CurrentLanguage();
  if (current.empty() || current == Language) return;
  // `Language` changes only on success, so after a failed write the next call still finds a
  // difference and sends again.
  WriteUserData(tarvocore::PlayerLanguagePlayFabKey, current, Private,
                WhileAlive(this, [this, current] { Language = current; }));
}

std::string PlayFabUserData::SelectedArena() const {
  if (!GameData::IsLoaded()) return {};
  // The stored choice is not altered by this lookup. It is limited by the highest rank, so a drop
  // in `CurrentRank` takes no arena away.
  return Arenas::GetClosestValidArena(selectedArena, GameData::Ranks().GetById(HighestRank));
}

void PlayFabUserData::SetSelectedArena(const std::string& arenaId) {
  // The getter uses the new id from here on, before `onSelectedArenaChanged` is raised.
  if (std::exchange(selectedArena, arenaId) == arenaId) return;
  WriteUserData(SELECTED_ARENA_PLAYFAB_KEY, arenaId, Public,
                WhileAlive(this, [this] { onSelectedArenaChanged(); }));
}

void PlayFabUserData::SetHasRatedApp(bool value) {
  if (std::exchange(hasRatedApp, value) == value) return;
  WriteUserData(HAS_RATED_APP_PLAYFAB_KEY, value ? "True" : "False", Public);
}

void PlayFabUserData::SetNumberOfBattlesCompleted(int value) {
  if (std::exchange(numberOfBattlesCompleted, value) == value) return;
  WriteUserData(NUMBER_OF_BATTLES_PLAYED_PLAYFAB_KEY, std::to_string(value), Public);
}

void PlayFabUserData::SetNumberOfPVPBattlesCompleted(int value) {
  if (std::exchange(numberOfPVPBattlesCompleted, value) == value) return;
  WriteUserData(NUMBER_OF_PVP_BATTLES_PLAYED_PLAYFAB_KEY, std::to_string(value), Public);
}

void PlayFabUserData::SetRatingPromptLastShownTime(DateTime value) {
  if (std::exchange(ratingPromptLastShownTime, value) == value) return;
  WriteUserData(RATING_PROMPT_LAST_SHOWN_TIME_PLAYFAB_KEY, value.ToString(), Public);
}

}  // namespace tarvo
