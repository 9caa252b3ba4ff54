/*
 * Lists, for each kind of backend reply, the field names and the members they belong to, and adds
 * the signing of content addresses and the check of player names. The Describe methods hold no
 * logic: they pass each name and member to a tarvo::Fields as required or optional. Types used
 * inside others, such as StatisticValue in CombinedInfo, have a Describe of their own. The quoted
 * names are agreed with the other end, so renaming a member must not change its string.
 */
#include "core/progression/backend_api.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/encoding.h"

namespace tarvocore {

// The token depends on the exact text that is hashed: key "k", path "T/a.png" and expiry 100 give
// "k/T/a.png100". A path with a leading slash would give a different token, and so does any change
// of expiry.
std::string ContentToken(std::string_view key, std::string_view path, std::int64_t expiry) {
  std::string token = tarvo::ToBase64(tarvo::Md5(fmt::format("{}/{}{}", key, path, expiry)));
  // '+', '/' and '=' have meanings of their own in an address, so this turns Base64 into its URL
  // form: "ab+/cd==" becomes "ab-_cd".
  std::ranges::replace(token, '+', '-');
  std::ranges::replace(token, '/', '_');
  std::erase(token, '=');
  return token;
}

// The length counts bytes, and both limits are allowed: "ab" fails, "ab_" passes, and so do 25
// letters but not 26. The ranges are spelled out because isalnum depends on the locale and is
// undefined for negative chars, which the bytes of non-ASCII letters can be.
bool IsValidPlayerName(std::string_view name) {
  const auto isAllowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  return name.size() >= MIN_NAME_LENGTH && name.size() <= MAX_NAME_LENGTH &&
         std::ranges::all_of(name, isAllowed);
}

// Only the id and the ticket must be there. DeviceToken, for one, comes just with a password
// log-in.
void LoginResult::Describe(tarvo::Fields& fields) {
  fields.Required("PlayFabId", PlayFabId);
  fields.Required("SessionTicket", SessionTicket);
  fields.Optional("NewlyCreated", NewlyCreated);
  fields.Optional("ContentKey", ContentKey);
  fields.Optional("DeviceToken", DeviceToken);
}

// Only the id is required, because another player's private fields are left out.
void AccountInfo::Describe(tarvo::Fields& fields) {
  fields.Required("PlayFabId", PlayFabId);
  fields.Optional("Username", Username);
  fields.Optional("DisplayName", DisplayName);
  fields.Optional("Created", Created);
  fields.Optional("LastLogin", LastLogin);
  fields.Optional("SocialId", SocialId);
  fields.Optional("CustomId", CustomId);
}

// Nothing is required here, not even the id. LastLogin is plain text, unlike the DateTime of the
// same name in AccountInfo.
void PlayerData::Describe(tarvo::Fields& fields) {
  fields.Optional("PlayFabId", PlayFabId);
  fields.Optional("UserName", UserName);
  fields.Optional("UserRank", UserRank);
  fields.Optional("RankPoints", RankPoints);
  fields.Optional("RankIcon", RankIcon);
  fields.Optional("SoftCurrency", SoftCurrency);
  fields.Optional("HardCurrency", HardCurrency);
  fields.Optional("Wins", Wins);
  fields.Optional("LastLogin", LastLogin);
  fields.Optional("SocialAccountId", SocialAccountId);
}

// Has no name of its own, since the key in UserDataMap carries it. A record starts as Private, so
// it is public only when that is set.
void UserDataRecord::Describe(tarvo::Fields& fields) {
  fields.Optional("Value", Value);
  fields.Optional("LastUpdated", LastUpdated);
  fields.Optional("Permission", Permission);
}

// These travel in a list, where the name alone tells one statistic from another; hence it is
// required.
void StatisticValue::Describe(tarvo::Fields& fields) {
  fields.Required("StatisticName", StatisticName);
  fields.Optional("Value", Value);
  fields.Optional("Version", Version);
}

void CombinedInfo::Describe(tarvo::Fields& fields) {
  fields.Optional("VirtualCurrencies", VirtualCurrencies);
  fields.Optional("UserData", UserData);
  fields.Optional("UserReadOnlyData", UserReadOnlyData);
  fields.Optional("PlayerStatistics", PlayerStatistics);
}

// UserData maps straight to strings here, while the field of the same name in CombinedInfo maps to
// whole UserDataRecords.
void PlayerProfileData::Describe(tarvo::Fields& fields) {
  fields.Optional("Username", Username);
  fields.Optional("UserData", UserData);
  fields.Optional("PlayerStatistics", PlayerStatistics);
}

void LeaderboardEntry::Describe(tarvo::Fields& fields) {
  fields.Required("PlayFabId", PlayFabId);
  fields.Optional("DisplayName", DisplayName);
  fields.Optional("StatValue", StatValue);
  fields.Optional("Position", Position);
}

void FriendInfo::Describe(tarvo::Fields& fields) {
  fields.Required("FriendPlayFabId", FriendPlayFabId);
  fields.Optional("Username", Username);
  fields.Optional("DisplayName", DisplayName);
}

void TitleNewsItem::Describe(tarvo::Fields& fields) {
  fields.Required("Timestamp", Timestamp);
  fields.Required("NewsId", NewsId);
  fields.Optional("Title", Title);
  fields.Optional("Body", Body);
}

// A RealCurrencyPrices amount of 499 means 4.99.
void BackendCatalogItem::Describe(tarvo::Fields& fields) {
  fields.Required("ItemId", ItemId);
  fields.Optional("ItemClass", ItemClass);
  fields.Optional("DisplayName", DisplayName);
  fields.Optional("CustomData", CustomData);
  fields.Optional("VirtualCurrencyPrices", VirtualCurrencyPrices);
  fields.Optional("RealCurrencyPrices", RealCurrencyPrices);
}

void PaymentOption::Describe(tarvo::Fields& fields) {
  fields.Optional("Currency", Currency);
  fields.Optional("ProviderName", ProviderName);
  fields.Optional("Price", Price);
  fields.Optional("StoreCredit", StoreCredit);
}

// Contents reuses the catalog's item type, so each item in an order needs its ItemId too.
void PurchaseOrder::Describe(tarvo::Fields& fields) {
  fields.Required("OrderId", OrderId);
  fields.Optional("VirtualCurrencyBalances", VirtualCurrencyBalances);
  fields.Optional("Contents", Contents);
  fields.Optional("PaymentOptions", PaymentOptions);
}

void ScriptError::Describe(tarvo::Fields& fields) {
  fields.Optional("Error", Error);
  fields.Optional("Message", Message);
  fields.Optional("StackTrace", StackTrace);
}

// All three are required, since a client can't join with any of them missing.
void MatchmakeResult::Describe(tarvo::Fields& fields) {
  fields.Required("ServerHostname", ServerHostname);
  fields.Required("ServerPort", ServerPort);
  fields.Required("Ticket", Ticket);
}

// A missing result is no sign of failure, as a function may return nothing; Error is what tells
// the two apart.
void CloudScriptReply::Describe(tarvo::Fields& fields) {
  fields.Optional("FunctionName", FunctionName);
  fields.Optional("FunctionResult", FunctionResult);
  fields.Optional("Error", Error);
}

}  // namespace tarvocore
