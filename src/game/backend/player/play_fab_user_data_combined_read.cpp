/*
 * Loads the player's account data in one request and spreads it over the members. UpdatePlayerInfo
 * fetches it, and ApplyCombinedInfo passes each part to an Apply method that also decides what a
 * missing value becomes. Settings run through their setters, while profile, rank and progress are
 * assigned or reset in memory. Listeners of onPlayerDataChanged are told after the parts are in
 * place, and the log-in is logged last.
 */
#include "base/log.h"
#include "base/strings.h"
#include "core/data/constants.h"
#include "engine/localization/localization.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/game_options.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/network/time_manager.h"

namespace tarvo {
namespace {

using namespace tarvocore::Constants;
using tarvocore::UserDataMap;

// Used as MMR when no stored rating can be read.
constexpr float UNRATED_MMR = -1;

std::optional<DateTime> StoredDate(const UserDataMap& data, std::string_view key) {
  return DateTime::Parse(StoredText(data, key).value_or(""));
}

// A missing or unreadable record resets the options to their defaults, so earlier ones don't
// linger, but ApplyOptions runs only for options that were read.
void ApplyUserOptions(const UserDataMap& data) {
  const auto options = GameOptions::instance();
  const auto stored = StoredRecord<decltype(options->Options)>(data, USER_OPTIONS_KEY);
  options->Options = stored.value_or(decltype(options->Options)());
  if (stored) options->ApplyOptions();
}

}  // namespace

void PlayFabUserData::UpdatePlayerInfo(Action onLoadSuccess, Action onLoadFailure) {
  const Json parts = Json::Object({{"PlayFabId", PlayFabManager::instance()->PlayFabId},
                                   {"VirtualCurrencies", true},
                                   {"UserData", true},
                                   {"UserReadOnlyData", true},
                                   {"PlayerStatistics", true}});
  const auto onInfo = [this, onLoadSuccess, onLoadFailure](const tarvocore::CombinedInfo& info) {
    // The rank fallback needs the loaded rank table. Without game data nothing is applied and the
    // caller gets onLoadFailure, although the request itself succeeded.
    if (!GameData::IsLoaded()) return CallIfSet(onLoadFailure);
    ApplyCombinedInfo(info);
    CallIfSet(onLoadSuccess);
  };
  BackendClient::Current().Fetch<tarvocore::CombinedInfo>(
      "GetCombinedInfo", parts, {}, WhileAlive(this, onInfo),
      PlayFabManager::LogErrorAs("GetUserCombinedInfo", IgnoringArguments(onLoadFailure)));
}

void PlayFabUserData::UpdatePlayerReadOnlyInfo(Action onSuccess, Action onFailure) {
  const auto onInfo = [this, onSuccess](const Json&) {
    onPlayerDataChanged();
    CallIfSet(onSuccess);
  };
  BackendClient::Current().Call(
      "GetCombinedInfo", Json::Object({{"UserReadOnlyData", true}}), WhileAlive(this, onInfo),
      PlayFabManager::LogErrorAs("GetUserReadOnlyData", IgnoringArguments(onFailure)));
}

void PlayFabUserData::ApplyCombinedInfo(const tarvocore::CombinedInfo& info) {
  // Both results are stored before they are tested; joining the calls with && would skip the
  // settings whenever a currency is missing.
  const bool hasCurrencies = ApplyCurrencies(info.VirtualCurrencies);
  const bool hasArena = ApplySettings(info.UserData);
  ApplyProfile(info.UserData);
  ApplyRank(info.UserReadOnlyData);
  ApplyStatistics(info.PlayerStatistics);
  ApplyProgress(info);
  ApplyUserOptions(info.UserData);
  if (!hasCurrencies || !hasArena) {
    Log::Info("User Account is not configured correctly. Should be fixed from the server side");
  }
  onPlayerDataChanged();

  // In this order: the event reports the time since the previous log-in.
  TarvoEvent::instance()->LogPlayFabLogin();
  UpdatePlayerPreviousLoginTime();
}

/// False when one is missing.
bool PlayFabUserData::ApplyCurrencies(const tarvocore::CurrencyAmounts& balances) {
  bool isComplete = true;
  // Codes in the answer that aren't in this list are ignored. A listed code that is missing keeps
  // its earlier balance, or stays without an entry, in which case SetCurrency ignores it as well.
  for (const char* code : tarvocore::CURRENCY_CODES) {
    if (const auto balance = balances.find(code); balance != balances.end()) {
      VirtualCurrencies[code] = balance->second;
    } else {
      isComplete = false;
    }
  }
  return isComplete;
}

/// A missing key goes through its setter, which writes the default back. False when the arena is missing.
bool PlayFabUserData::ApplySettings(const UserDataMap& data) {
  const auto arena = StoredText(data, SELECTED_ARENA_PLAYFAB_KEY);
  // A stored value is put in the field first, so the setter receives what the field already holds.
  // The settings below follow the same pattern.
  if (arena) selectedArena = *arena;
  SetSelectedArena(arena.value_or(PlayFabManager::instance()->DefaultArena()));

  const auto rated = StoredText(data, HAS_RATED_APP_PLAYFAB_KEY);
  // Case doesn't matter, and text other than "True" counts as false.
  if (rated) hasRatedApp = EqualsIgnoreCase(*rated, "True");
  // Without a stored value this passes false, even if the field was true from an earlier load.
  SetHasRatedApp(rated && hasRatedApp);

  const auto battles = StoredRecord<int>(data, NUMBER_OF_BATTLES_PLAYED_PLAYFAB_KEY);
  // A stored number that can't be read is treated like a missing one, so the setter gets 0.
  if (battles) numberOfBattlesCompleted = *battles;
  SetNumberOfBattlesCompleted(battles.value_or(0));

  const auto rankedBattles = StoredRecord<int>(data, NUMBER_OF_PVP_BATTLES_PLAYED_PLAYFAB_KEY);
  if (rankedBattles) numberOfPVPBattlesCompleted = *rankedBattles;
  SetNumberOfPVPBattlesCompleted(rankedBattles.value_or(0));

  const auto prompted = StoredDate(data, RATING_PROMPT_LAST_SHOWN_TIME_PLAYFAB_KEY);
  if (prompted) ratingPromptLastShownTime = *prompted;
  SetRatingPromptLastShownTime(prompted.value_or(DateTime::MinValue()));

  // Has no default and no setter here: a missing date leaves the field alone, and
  // ApplyCombinedInfo updates the log-in time as its last step.
  if (const auto previous = StoredDate(data, PREVIOUS_LOGIN_TIME)) previousLoginTime = previous;
  return arena.has_value();
}

void PlayFabUserData::ApplyProfile(const UserDataMap& data) {
  // Defaults taken here stay in memory; unlike in ApplySettings, no setter is involved.
  Avatar = StoredText(data, tarvocore::PlayerAvatarPlayFabKey).value_or(defaultAvatar);
  Title = StoredText(data, tarvocore::PlayerTitlePlayFabKey).value_or(defaultTitle);
  Country = StoredText(data, tarvocore::PlayerCountryPlayFabKey).value_or(defaultCountry);
  Language = StoredText(data, tarvocore::PlayerLanguagePlayFabKey).value_or("");
  if (!Language.empty()) Localization::SetLanguage(Language);
  CheckLanguage();
}

void PlayFabUserData::ApplyRank(const UserDataMap& readOnlyData) {
  // Needs a rank at index 0, which stands in for both the current and the highest rank.
  const std::string& lowestRank = GameData::Ranks().GetByIndex(0)->Id;
  CurrentRank = StoredText(readOnlyData, tarvocore::CurrentRankPlayFabKey).value_or(lowestRank);
  HighestRank = StoredText(readOnlyData, tarvocore::HighestRankPlayFabKey).value_or(lowestRank);
  MMR = StoredRecord<float>(readOnlyData, tarvocore::MMRPlayFabKey).value_or(UNRATED_MMR);
  // A player without a stored season game is treated as having played at the current server time.
  LastSeasonGameTime = StoredDate(readOnlyData, tarvocore::LastSeasonGameTimePlayFabKey)
                           .value_or(TimeManager::instance()->ServerUtcNow());
}

void PlayFabUserData::ApplyProgress(const tarvocore::CombinedInfo& info) {
  // Assigns a fresh record when the key is missing or unreadable, so nothing from an earlier load
  // survives.
  const auto read = []<class T>(T& record, const UserDataMap& data, std::string_view key) {
    record = StoredRecord<T>(data, key).value_or(T());
  };
  const UserDataMap& readOnly = info.UserReadOnlyData;
  read(PlayerWorldTourEventInfo, readOnly, tarvocore::WorldTourInfoListPlayFabKey);

  // Read-only data wins as soon as it has the key. If its record then can't be parsed, user data
  // isn't tried and there is no active loadout.
  const UserDataMap& loadoutSource = StoredText(readOnly, LOADOUT_PLAYFAB_KEY) ? readOnly : info.UserData;
  // Raises onActiveLoadoutChanged at once, before the season and tutorial records below are read.
  SetActiveLoadout(StoredRecord<tarvocore::PlayerLoadout>(loadoutSource, LOADOUT_PLAYFAB_KEY));
  if (!activeLoadOut) Log::Warning("No active Loadout found on server.");

  read(SeasonPlayerData, readOnly, tarvocore::SeasonPlayerDataPlayFabKey);
  read(CompletedTutorial, info.UserData, LAST_TUTORIAL_SEQUENCE_PLAYED_PLAYFAB_KEY);
  read(ClaimedTutorialRewards, readOnly, CLAIMED_TUTORIAL_REWARDS_PLAYFAB_KEY);
}

}  // namespace tarvo
