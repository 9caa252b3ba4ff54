/*
 * Reads the account after log-in, makes sure the player has a display name, and fetches the
 * start-up gift and the segments. `GetAccountInfo` clears another player's state, stores the
 * record and either finishes or hands its callback on to `ChooseDisplayName`, so success is
 * reported only once a name is settled. The gift and the segments are separate requests that leave
 * their results in public fields.
 */
#include "base/log.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {
namespace {

/// An operator starts a display name with this to have the next log-in replace it.
constexpr std::string_view REPLACE_NAME_MARKER = "UPDATE";
constexpr std::string_view NO_USERNAME = "[no username]";

}  // namespace

// The hash wraps at 32 bits and its sign is dropped for the name. An empty id hashes "Tarvo" alone
// and gives "Guest80578814"; the id "A" gives 2497943299, negative as a signed number, hence
// "Guest1797023997". Changing the prefix or the factor would rename guests.
std::string PlayFabUserData::GuestName(std::string_view playerId) {
  std::uint32_t hash = 0;
  for (const unsigned char letter : "Tarvo" + std::string(playerId))
    hash = hash * 31 + letter;
  const bool isNegative = static_cast<std::int32_t>(hash) < 0;
  // Negating the unsigned value wraps, where negating the lowest signed one would overflow.
  return "Guest" + std::to_string(static_cast<std::int32_t>(isNegative ? -hash : hash));
}

void PlayFabUserData::GetAccountInfo(PlayFabCallback callback, bool updateDisplayName) {
  const auto onAccount = [this, callback, updateDisplayName](const tarvocore::AccountInfo& account) {
    // This must come before the callback, which may start reads that fill the state cleared here.
    ForgetPreviousPlayer();
    UserAccountInfo = account;
    if (updateDisplayName || account.DisplayName.empty() ||
        account.DisplayName.starts_with(REPLACE_NAME_MARKER)) {
      return ChooseDisplayName(callback);
    }
    TarvoEvent::instance()->SetPlayFabDisplayName(account.DisplayName);
    CallIfSet(callback, std::nullopt);
  };
  BackendClient::Current().Fetch<tarvocore::AccountInfo>(
      "GetAccountInfo", Json::Object({{"PlayFabId", PlayFabManager::instance()->PlayFabId}}), {},
      WhileAlive(this, onAccount), PlayFabManager::LogErrorAs("GetAccountInfo", callback));
}

void PlayFabUserData::ChooseDisplayName(const PlayFabCallback& callback) {
  const std::string& username = UserAccountInfo->Username;
  const bool isGuest = username.empty() || username == NO_USERNAME;
  // The name kept is the one the backend answers with, not the one requested; until then the old
  // one stands.
  const auto onNamed = [this, callback](const std::string& name) {
    UserAccountInfo->DisplayName = name;
    TarvoEvent::instance()->SetPlayFabDisplayName(name);
    CallIfSet(callback, std::nullopt);
  };
  BackendClient::Current().Fetch<std::string>(
      "UpdateDisplayName",
      Json::Object({{"DisplayName", isGuest ? GuestName(UserAccountInfo->PlayFabId) : username}}),
      "DisplayName", WhileAlive(this, onNamed),
      PlayFabManager::LogErrorAs("UpdateUserTitleDisplayName", callback));
}

void PlayFabUserData::CheckForLoginUpdates() {
  const auto onData = [this](const tarvocore::UserDataMap& data) {
    const auto stored = data.find(tarvocore::StartupUpdatePlayFabKey);
    const auto gift =
        stored == data.end() ? std::nullopt : tarvocore::StartupGift::Parse(stored->second.Value);
    // A missing key and a value that does not parse both end here, leaving the popup fields as
    // they were.
    if (!gift) return;
    ShowStartupGiftPopup = true;
    PopupTitle = gift->Title;
    PopupMessage = gift->Message;
    Rarity = gift->Rarity;
    RewardIDs = gift->Rewards;
  };
  BackendClient::Current().Fetch<tarvocore::UserDataMap>(
      "GetCombinedInfo", Json::Object({{"UserReadOnlyData", true}}), "UserReadOnlyData",
      WhileAlive(this, onData), PlayFabManager::LogErrorAs("GetUserReadOnlyData"));
}

void PlayFabUserData::UpdatePlayerSegments() {
  using Names = std::optional<std::vector<std::string>>;
  const auto onSegments = [this](const Names& names) {
    // An absent list counts as no segments: the old ones are dropped and the event is still
    // raised.
    Segments = names.value_or(std::vector<std::string>());
    for (const std::string& name : Segments)
      Log::Info("adding segment: {}", name);
    onPlayerSegmentsChanged();
  };
  BackendClient::Current().Fetch<Names>("GetPlayerSegments", {}, "Segments", WhileAlive(this, onSegments),
                                        PlayFabManager::LogErrorAs("GetPlayerSegments"));
}

}  // namespace tarvo
