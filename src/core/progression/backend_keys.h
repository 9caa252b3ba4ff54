#pragma once

// The currencies, statistics and player-data keys that both game and server use, beyond those of `Constants`.

namespace tarvocore {

inline constexpr const char* HardCurrencyPlayFabKey = "GM";
inline constexpr const char* SoftCurrencyPlayFabKey = "GD";
inline constexpr const char* TarvoCoinsPlayFabKey = "TK";
inline constexpr const char* BlankFragmentsPlayFabKey = "BF";
inline constexpr const char* CURRENCY_CODES[] = {HardCurrencyPlayFabKey, SoftCurrencyPlayFabKey,
                                                 TarvoCoinsPlayFabKey, BlankFragmentsPlayFabKey};

// Statistics. Each rank has one too, named by its id: the points earned inside it.
inline constexpr const char* WinsPlayFabKey = "wins";
inline constexpr const char* LossesPlayFabKey = "losses";
inline constexpr const char* HighestPointsPlayFabKey = "highest_points";
inline constexpr const char* MAX_DAMAGE_STATISTICS_NAME = "max_damage_done";

// User data.
inline constexpr const char* PlayerAvatarPlayFabKey = "Avatar";
inline constexpr const char* PlayerTitlePlayFabKey = "Title";
inline constexpr const char* PlayerCountryPlayFabKey = "Country";
inline constexpr const char* PlayerLanguagePlayFabKey = "Language";
inline constexpr const char* LastUpdateSeen = "LastUpdateSeen";
inline constexpr const char* DebugGameOverTimeOut = "DebugGameOverTimeOut";
inline constexpr const char* IncomingFriendRequestsPlayFabKey = "FriendRequests";
inline constexpr const char* OutgoingFriendRequestsPlayFabKey = "OutgoingFriendRequests";
inline constexpr const char* ChatHistoryPlayFabKey = "ChatHistory";

// Read-only user data.
inline constexpr const char* MMRPlayFabKey = "MMR";
inline constexpr const char* CurrentRankPlayFabKey = "CurrentRank";
inline constexpr const char* HighestRankPlayFabKey = "HighestRank";
inline constexpr const char* LastSeasonGameTimePlayFabKey = "LastSeasonGameTime";
inline constexpr const char* SeasonPlayerDataPlayFabKey = "SeasonRewardData";
inline constexpr const char* WorldTourInfoListPlayFabKey = "WorldTourInfoList";
inline constexpr const char* StartupUpdatePlayFabKey = "StartupUpdate";

// Title data.
inline constexpr const char* CurrentSeasonDataPlayFabKey = "CurrentSeasonData";
inline constexpr const char* SeasonDataTitleKey = "SeasonData";

// Why a ranked result earned a player nothing, as the battle server tells it after the result's numbers.
inline constexpr const char* UNEARNED_SHORT_MATCH = "short";   // Played for less than the shortest match.
inline constexpr const char* UNEARNED_SAME_RIVAL = "rival";    // Beyond the day's results with one rival.
inline constexpr const char* UNEARNED_NEW_ACCOUNTS = "new";    // Beyond the day's wins over new accounts.
inline constexpr const char* UNEARNED_NOT_STORED = "unsaved";  // The server could not store it.

}  // namespace tarvocore
