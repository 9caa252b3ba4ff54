/*
 * Reads leaderboards, player data, the catalog and news from the backend and hands them to
 * callbacks. Most reads go through one template that picks a member out of the answer and, on
 * failure, delivers an empty value together with the error. Whether the error is logged before or
 * after the caller is told is chosen per read. The few calls at the end that do not use the
 * template raise an event, log their result or pass it straight on.
 */
#include "base/log.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {
namespace {

using Leaderboard = std::vector<tarvocore::LeaderboardEntry>;

constexpr int DEFAULT_FRIEND_LEADERBOARD_SIZE = 10;

// The function LogOrder below shares this name. Before :: the language looks up only types and
// namespaces, so LogOrder::LogFirst still finds the enum, while a bare LogOrder means the
// function.
enum class LogOrder { LogFirst, AnswerFirst };

/// Hands one member of an operation's answer to `callback`, or else an empty value and the error, which is
/// logged under the operation's name or `errorLabel`.
template <class T>
void Read(std::string operation, const Json& body, std::string member,
          const PlayFabManager::ReadCallback<T>& callback, LogOrder order, std::string errorLabel = {}) {
  // T() is zero or an empty container, which can also be a genuine answer, so callers must check
  // the error to tell the two apart.
  const auto answer = [callback](const BackendError& error) { CallIfSet(callback, T(), error); };
  // Taken before the call below, which moves operation away.
  std::string label = errorLabel.empty() ? operation : std::move(errorLabel);
  const auto onError = order == LogOrder::LogFirst ? PlayFabManager::LogErrorAs(std::move(label), answer)
                                                   : PlayFabManager::LogErrorAfter(answer, std::move(label));
  BackendClient::Current().Fetch<T>(
      std::move(operation), body, std::move(member),
      [callback](const T& value) { CallIfSet(callback, value, std::nullopt); }, onError);
}

Json LeaderboardRequest(const std::string& stat, int start, int count) {
  return Json::Object({{"StatisticName", stat}, {"StartPosition", start}, {"MaxResultsCount", count}});
}

// An empty player id or key list is left out of the request rather than sent as an empty value.
Json UserDataRequest(const std::string& playerId, const std::vector<std::string>& keys) {
  Json body = Json::Object();
  if (!playerId.empty()) body.Set("PlayFabId", playerId);
  if (!keys.empty()) body.Set("Keys", ToJson(keys));
  return body;
}

void LogAmounts(const tarvocore::CurrencyAmounts& amounts) {
  for (const auto& [code, amount] : amounts)
    Log::Info("{}: {}", code, amount);
}

void LogOrder(const tarvocore::PurchaseOrder& order) {
  Log::Info("Order ID: {}", order.OrderId);
  Log::Info("Currency Balance:");
  LogAmounts(order.VirtualCurrencyBalances);
  Log::Info("Contents:");
  for (const auto& item : order.Contents) {
    Log::Info("Item Id: {}", item.ItemId);
    LogAmounts(item.VirtualCurrencyPrices);
    LogAmounts(item.RealCurrencyPrices);
  }
  Log::Info("Payment Options");
  for (const auto& option : order.PaymentOptions) {
    Log::Info("Currency: {}", option.Currency);
    Log::Info("Provider Name: {}", option.ProviderName);
    Log::Info("Price: {}", option.Price);
    Log::Info("Store Credit: {}", option.StoreCredit);
  }
}

}  // namespace

void PlayFabManager::GetLeaderboard(const std::string& stat, int start, int count,
                                    GetLeaderboardCallback callback) {
  Read("GetLeaderboard", LeaderboardRequest(stat, start, count), "Leaderboard", callback, LogOrder::LogFirst);
}

void PlayFabManager::GetFriendLeaderboard(const std::string& statName, int startPosition,
                                          GetFriendLeaderboardCallback callback, int maxCount) {
  // -1 asks for a size that fits: one row more than there are friends. With 12 friends that is 13,
  // with none it is 1, and while the friend list is not loaded it is the default of 10. Other
  // values are sent unchanged.
  if (maxCount == -1) {
    const auto store = PlayFabUserData::instance();
    maxCount = store && store->Friends ? static_cast<int>(store->Friends->size()) + 1
                                       : DEFAULT_FRIEND_LEADERBOARD_SIZE;
  }
  Read("GetFriendLeaderboard", LeaderboardRequest(statName, startPosition, maxCount), "Leaderboard", callback,
       LogOrder::AnswerFirst);
}

void PlayFabManager::GetPlayerLeaderboardPosition(const std::string& stat,
                                                  GetPlayerLeaderboardPositionCallback callback) {
  const auto store = PlayFabUserData::instance();
  // Without account data no request is made, and the answer is position 0 with no error.
  if (!store || !store->UserAccountInfo) return CallIfSet(callback, 0, std::nullopt);
  // T is spelled out because it cannot be deduced from a lambda.
  Read<Leaderboard>(
      "GetLeaderboardAroundPlayer", Json::Object({{"StatisticName", stat}, {"MaxResultsCount", 1}}),
      "Leaderboard",
      [callback](const Leaderboard& entries, const OptionalError& error) {
        // Positions count from 0 and the result from 1: an entry at Position 0 gives 1, one at 41
        // gives 42. 0 means that no entry came back, which includes a failed call, where the error
        // is set as well.
        CallIfSet(callback, entries.empty() ? 0 : entries.front().Position + 1, error);
      },
      LogOrder::LogFirst);
}

// A failed call is turned into a reply whose Error is filled, so the caller finds both a refusal
// by the script and a broken call in the same place.
void PlayFabManager::GetPlayerProfileData(const std::string& playfabId,
                                          std::function<void(const CloudScriptReply&)> callback) {
  const CloudScriptRequest request{"getPlayerProfileData", Json::Object({{"playerId", playfabId}})};
  // The name is copied into the handler because request is a local that ends with this method.
  const auto onError = [name = request.FunctionName, callback](const BackendError& error) {
    const std::string code(BackendErrorName(error.Code));
    Log::Warning("PlayerProfileScreen: [{}] {}", code, error.Message);
    CallIfSet(callback, CloudScriptReply{name, {}, tarvocore::ScriptError{code, error.Message, {}}});
  };
  BackendClient::Current().ExecuteCloudScript(request, callback, onError);
}

void PlayFabManager::GetUserData(const std::string& userPlayFabId, const std::vector<std::string>& keys,
                                 GetUserDataCallback callback) {
  Read("GetUserData", UserDataRequest(userPlayFabId, keys), "Data", callback, LogOrder::AnswerFirst);
}

void PlayFabManager::GetUserReadOnlyData(const std::string& userPlayFabId,
                                         const std::vector<std::string>& keys, GetUserDataCallback callback) {
  // An empty id is replaced by the logged-in player's own here, whereas GetUserData leaves it out
  // of the request.
  Read("GetUserReadOnlyData", UserDataRequest(userPlayFabId.empty() ? PlayFabId : userPlayFabId, keys),
       "Data", callback, LogOrder::AnswerFirst);
}

void PlayFabManager::GetCatalogItems(const std::string& catalogKey, GetCatalogDataCallback callback) {
  using Catalog = std::vector<tarvocore::BackendCatalogItem>;
  // The event follows the callback, so its listeners run after the caller has dealt with the new
  // items. It is not raised on an error.
  const auto onCatalog = [this, callback](const Catalog& items, const OptionalError& error) {
    CallIfSet(callback, items, error);
    if (!error) onCatalogDataChanged();
  };
  Read<Catalog>("GetCatalogItems", Json::Object({{"CatalogVersion", catalogKey}}), "Catalog",
                WhileAlive(this, onCatalog), LogOrder::AnswerFirst, " GetCatalogItems - Char");
}

void PlayFabManager::GetTitleNews(std::function<void(const std::vector<tarvocore::TitleNewsItem>&)> callback,
                                  BackendErrorCallback errorCallback) {
  BackendClient::Current().Fetch<std::vector<tarvocore::TitleNewsItem>>(
      "GetTitleNews", {}, "News", callback, LogErrorAs("GetTitleNews", errorCallback));
}

// onWritePlayerEvent is raised only on success; a failure is logged with the event's name and the
// caller is not told.
void PlayFabManager::WritePlayerEvent(const std::string& eventName, const Json& body) {
  BackendClient::Current().Call("WritePlayerEvent", Json::Object({{"EventName", eventName}, {"Body", body}}),
                                WhileAlive(this, [this](const Json&) { onWritePlayerEvent(); }),
                                LogErrorAs("Write Player Event - " + eventName));
}

// Starts an order for one fixed item and writes the answer to the log. No payment for it is made
// here.
void PlayFabManager::PurchaseTest() {
  const Json item = Json::Object({{"ItemId", "small_gem_pack"}, {"Quantity", 1}});
  BackendClient::Current().Fetch<tarvocore::PurchaseOrder>("StartPurchase",
                                                           Json::Object({{"Items", Json::Array({item})}}), {},
                                                           LogOrder, LogErrorAs("StartPurchase"));
}

}  // namespace tarvo
