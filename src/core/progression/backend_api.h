#pragma once

// What the backend's operations answer, and the names that both ends agree on. See docs/api.md.

#include "base/date_time.h"

namespace tarvocore {

inline constexpr std::string_view TITLE_ID = "7A70";
inline constexpr std::string_view CONTENT_VERSION = "2.0.1";
inline constexpr std::string_view CHAT_APP_ID = "5c1e7a70-3b52-4d0e-9a41-6f2d8b90c4e7";

/// The server's first line of output is this, followed by its URL.
inline constexpr std::string_view SERVER_LISTENING_PREFIX = "tarvo-server listening on ";

/// The "st" of a signed content address. `path` runs from the title id to the file name.
std::string ContentToken(std::string_view key, std::string_view path, std::int64_t expiry);

inline constexpr std::size_t MIN_NAME_LENGTH = 3;
inline constexpr std::size_t MAX_NAME_LENGTH = 25;

/// Whether a user name or display name has a good length and only ASCII letters, digits and underscores.
bool IsValidPlayerName(std::string_view name);

struct LoginResult {
  std::string PlayFabId;
  std::string SessionTicket;
  bool NewlyCreated = false;
  /// Signs content addresses. Like the ticket, it is never logged or shown.
  std::string ContentKey;
  /// After a log-in with a password: the secret that this device sends with its next one, which proves that
  /// it has logged in to the account before. Never logged or shown.
  std::string DeviceToken;

  void Describe(tarvo::Fields& fields);
};

/// An account. Whatever it lacks, and whatever is private to another player, is empty.
struct AccountInfo {
  std::string PlayFabId;
  std::string Username;
  std::string DisplayName;
  tarvo::DateTime Created;
  tarvo::DateTime LastLogin;
  std::string SocialId;
  std::string CustomId;

  void Describe(tarvo::Fields& fields);
};

/// The summary of an account that "getPlayerData" gives.
struct PlayerData {
  std::string PlayFabId;
  std::string UserName;
  std::string UserRank;
  int RankPoints = 0;
  std::string RankIcon;
  int SoftCurrency = 0;
  int HardCurrency = 0;
  int Wins = 0;
  std::string LastLogin;
  /// Filled in by the game.
  std::string SocialAccountId;

  void Describe(tarvo::Fields& fields);
};

enum class UserDataPermission { Private, Public };

struct UserDataRecord {
  std::string Value;
  tarvo::DateTime LastUpdated;
  UserDataPermission Permission = UserDataPermission::Private;

  void Describe(tarvo::Fields& fields);
};

using UserDataMap = std::map<std::string, UserDataRecord>;
/// Currency code to balance or price.
using CurrencyAmounts = std::map<std::string, int>;

struct StatisticValue {
  std::string StatisticName;
  int Value = 0;
  int Version = 0;

  void Describe(tarvo::Fields& fields);
};

/// The parts that were not asked for are empty.
struct CombinedInfo {
  CurrencyAmounts VirtualCurrencies;
  UserDataMap UserData;
  UserDataMap UserReadOnlyData;
  std::vector<StatisticValue> PlayerStatistics;

  void Describe(tarvo::Fields& fields);
};

/// The result of "getPlayerProfileData".
struct PlayerProfileData {
  std::string Username;
  std::map<std::string, std::string> UserData;
  std::vector<StatisticValue> PlayerStatistics;

  void Describe(tarvo::Fields& fields);
};

struct LeaderboardEntry {
  std::string PlayFabId;
  std::string DisplayName;
  int StatValue = 0;
  /// From 0.
  int Position = 0;

  void Describe(tarvo::Fields& fields);
};

struct FriendInfo {
  std::string FriendPlayFabId;
  std::string Username;
  std::string DisplayName;

  void Describe(tarvo::Fields& fields);
};

struct TitleNewsItem {
  tarvo::DateTime Timestamp;
  std::string NewsId;
  std::string Title;
  std::string Body;

  void Describe(tarvo::Fields& fields);
};

struct BackendCatalogItem {
  std::string ItemId;
  std::string ItemClass;
  std::string DisplayName;
  std::string CustomData;
  CurrencyAmounts VirtualCurrencyPrices;
  /// In hundredths.
  CurrencyAmounts RealCurrencyPrices;

  void Describe(tarvo::Fields& fields);
};

struct PaymentOption {
  std::string Currency;
  std::string ProviderName;
  int Price = 0;
  int StoreCredit = 0;

  void Describe(tarvo::Fields& fields);
};

struct PurchaseOrder {
  std::string OrderId;
  CurrencyAmounts VirtualCurrencyBalances;
  std::vector<BackendCatalogItem> Contents;
  std::vector<PaymentOption> PaymentOptions;

  void Describe(tarvo::Fields& fields);
};

/// A cloud function refused, and changed nothing.
struct ScriptError {
  std::string Error;
  std::string Message;
  std::string StackTrace;

  void Describe(tarvo::Fields& fields);
};

/// The answer of "Matchmake": where to connect, and the ticket to show there and at the battle server.
struct MatchmakeResult {
  std::string ServerHostname;
  int ServerPort = 0;
  std::string Ticket;

  void Describe(tarvo::Fields& fields);
};

struct CloudScriptReply {
  std::string FunctionName;
  /// Null when the function returned nothing.
  tarvo::Json FunctionResult;
  std::optional<ScriptError> Error;

  void Describe(tarvo::Fields& fields);
};

}  // namespace tarvocore
