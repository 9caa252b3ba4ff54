/*
 * Buys items and converts currency through the backend along two paths. CallFunction runs a named
 * backend function and sorts refusals from results before its caller sees them; CallCatalog
 * fetches typed values, and its calls are chained where one step needs the answer of the one
 * before. Both raise callsInFlight before sending and lower it first thing in either answer, so a
 * callback that starts another call finds the count already settled. Answers are bound to the
 * manager's lifetime by WhileAlive.
 */
#include "game/shop/mobile_purchase_manager.h"

#include "base/log.h"
#include "engine/time/time.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {
namespace {

using tarvocore::PaymentOption;
using tarvocore::PurchaseError;
using tarvocore::PurchaseOrder;
using Items = std::vector<tarvocore::BackendCatalogItem>;
using RewardLists = std::vector<std::vector<tarvocore::Reward>>;

constexpr const char* NO_RANK = "NotSet";

// The presence of the member alone makes a result a refusal. If its details cannot be read, it
// still counts as one, with the general error in their place.
std::optional<PurchaseError> RefusalIn(const Json& result) {
  if (!result.Contains(MobilePurchaseManager::PURCHASE_ERROR_VAR_NAME)) return std::nullopt;
  return TryFromJson<PurchaseError>(result).value_or(MobilePurchaseManager::Unavailable());
}

// The callback takes no argument, so the reason goes to the log and the caller learns only that
// the purchase failed.
void FailCatalogPurchase(std::string_view message, const std::function<void()>& onFailure) {
  Log::Error("Purchase error: {}", message);
  CallIfSet(onFailure);
}

void CompleteCatalogPurchase(const Items& items, const MobilePurchaseManager::ItemsCallback& onSuccess) {
  if (!items.empty()) Log::Info("Purchase of {} completed", items.front().DisplayName);
  CallIfSet(onSuccess, items);
}

}  // namespace

bool MobilePurchaseManager::PurchasePossible() const {
  // Before the first request a purchase is possible at once. Later the lock runs from the time of
  // sending, whatever the answer, and PurchaseItem does not ask, so callers have to.
  return !lastPurchaseRequestTime || Time::RealElapsed() - *lastPurchaseRequestTime > PURCHASE_LOCK_TIME;
}

void MobilePurchaseManager::PurchaseItem(const std::string& itemID, const std::string& currency, int price,
                                         int quantity, const std::string& store, ResultCallback onSuccess,
                                         ErrorCallback onFailure, int colorId) {
  // Captures copies, because the answer can arrive after the caller's arguments are gone.
  const auto onResult = [=](const Json& result) {
    const auto outcome = ReadPurchaseResult(result);
    const auto* bought = std::get_if<PurchaseItemResult>(&outcome);
    // CallFunction has already turned refusals away, so what ends here is a result without
    // readable rewards.
    if (!bought) return CallIfSet(onFailure, std::get<PurchaseError>(outcome));

    const auto analytics = TarvoEvent::instance();
    // False for a purchase that had already been made, which keeps it from being logged as a
    // second one.
    if (bought->ApplyObtainedItems) analytics->LogPurchaseItem(itemID, store, currency, price, NO_RANK);
    // front() has a list to return, because ReadPurchaseResult gives an error when no rewards are
    // left.
    analytics->CheckForReceivedCurrency(bought->ObtainedItems.front(), "DirectPurchaseFromStore", itemID);
    CallIfSet(onSuccess, *bought);
  };
  // Stamped before sending, so the lock also covers the wait for the answer.
  lastPurchaseRequestTime = Time::RealElapsed();
  CallFunction("makePurchase",
               Json::Object({{"ItemID", itemID}, {"ProductQuantity", quantity}, {"ColorID", colorId}}),
               onResult, onFailure);
}

void MobilePurchaseManager::ConvertCurrency(const std::string& conversionId, int amountRequested,
                                            std::function<void(const ConversionResult&)> onSuccess,
                                            ErrorCallback onFailure) {
  const auto onResult = [onSuccess, onFailure](const Json& result) {
    const auto conversion = TryFromJson<ConversionResult>(result);
    // An answer that cannot be read as a conversion is reported as a failure with the general
    // error.
    conversion ? CallIfSet(onSuccess, *conversion) : CallIfSet(onFailure, Unavailable());
  };
  CallFunction("convertCurrency", Json::Object({{"ConversionId", conversionId}, {"Amount", amountRequested}}),
               onResult, onFailure);
}

std::variant<MobilePurchaseManager::PurchaseItemResult, PurchaseError>
MobilePurchaseManager::ReadPurchaseResult(const Json& result) {
  if (const auto refusal = RefusalIn(result)) return *refusal;
  const bool isRepeat = result.Contains(PURCHASE_ALREADY_MADE_VAR_NAME);
  // A repeated purchase carries its reward lists under a member of its own; otherwise the result
  // itself is the lists. Unreadable lists become empty and end in the error below.
  RewardLists lists = TryFromJson<RewardLists>(isRepeat ? result[PURCHASE_ALREADY_MADE_VAR_NAME] : result)
                          .value_or(RewardLists());
  // [[A], [], [B]] becomes [[A], [B]], so neither the outer list nor any list in it is empty on
  // success.
  std::erase_if(lists, [](const auto& list) { return list.empty(); });
  if (lists.empty()) return Unavailable();
  return PurchaseItemResult{std::move(lists), !isRepeat};
}

PurchaseError MobilePurchaseManager::Unavailable() {
  return {tarvocore::PURCHASE_UNAVAILABLE_MESSAGE, tarvocore::PURCHASE_UNAVAILABLE_HEADER};
}

void MobilePurchaseManager::CallFunction(const std::string& name, const Json& parameter,
                                         std::function<void(const Json&)> onResult,
                                         const ErrorCallback& onFailure) {
  const auto onAnswer = [this, onResult, onFailure](const Json& result) {
    --callsInFlight;
    const auto refusal = RefusalIn(result);
    if (!refusal) return onResult(result);
    // The backend's no to a player, such as one short of gems, who is shown why: no fault of the game.
    Log::Warning("Purchase refused: {}", refusal->error);
    CallIfSet(onFailure, *refusal);
  };
  const auto onError = [this, onFailure](const BackendError& error) {
    --callsInFlight;
    CallIfSet(onFailure, PurchaseError{.error = error.Message});
  };
  // Raised before the call, so that even an immediate answer lowers a count that already includes
  // it.
  ++callsInFlight;
  BackendClient::Current().CallFunction({name, parameter}, WhileAlive(this, onAnswer),
                                        PlayFabManager::LogErrorAs(name, WhileAlive(this, onError)));
}

template <class T>
void MobilePurchaseManager::CallCatalog(std::string operation, const Json& body, std::string member,
                                        std::function<void(const T&)> onAnswer, const Action& onFailure) {
  const auto onValue = [this, onAnswer](const T& value) {
    --callsInFlight;
    // The count is lowered before this runs, since onAnswer may send the next request of a chain
    // and raise it again.
    onAnswer(value);
  };
  const auto onError = [this, onFailure](const BackendError& error) {
    --callsInFlight;
    FailCatalogPurchase(error.Message, onFailure);
  };
  ++callsInFlight;
  BackendClient::Current().Fetch<T>(std::move(operation), body, std::move(member), WhileAlive(this, onValue),
                                    WhileAlive(this, onError));
}

void MobilePurchaseManager::PurchaseItem(const std::string& itemID, const std::string& currency, int price,
                                         const std::string& store, const std::string& catalogVersion,
                                         ItemsCallback onSuccess, Action onFailure) {
  const Json body = Json::Object({{"CatalogVersion", catalogVersion},
                                  {"StoreId", store},
                                  {"ItemId", itemID},
                                  {"VirtualCurrency", currency},
                                  {"Price", price}});
  // One request does the whole purchase here, at the price the caller names, so the purchase is
  // logged as soon as the items arrive.
  const auto onBought = [=](const Items& items) {
    TarvoEvent::instance()->LogPurchaseItem(itemID, store, currency, price, NO_RANK);
    CompleteCatalogPurchase(items, onSuccess);
  };
  CallCatalog<Items>("PurchaseItem", body, "Items", onBought, onFailure);
}

void MobilePurchaseManager::PurchaseItem(const std::string& itemID, const std::string& currency,
                                         const std::string& store, const std::string& catalogVersion,
                                         ItemsCallback onSuccess, Action onFailure) {
  const Json line = Json::Object({{"ItemId", itemID}, {"Quantity", 1}});
  const Json body =
      Json::Object({{"CatalogVersion", catalogVersion}, {"StoreId", store}, {"Items", Json::Array({line})}});
  const auto onOrder = [=, this](const PurchaseOrder& order) {
    // The order lists the ways to pay, and the first in the wanted currency is taken. If none
    // matches, the purchase fails before any payment is sent.
    const auto option = std::ranges::find(order.PaymentOptions, currency, &PaymentOption::Currency);
    if (option != order.PaymentOptions.end())
      return PayForOrder(order.OrderId, *option, onSuccess, onFailure);
    FailCatalogPurchase(fmt::format("Purchase with selected currency {} not available", currency), onFailure);
  };
  CallCatalog<PurchaseOrder>("StartPurchase", body, {}, onOrder, onFailure);
}

void MobilePurchaseManager::PayForOrder(const std::string& orderId, const PaymentOption& option,
                                        const ItemsCallback& onSuccess, const Action& onFailure) {
  // Confirming waits for the payment to succeed, and the payment's own answer is not read. The
  // arguments are copied because they are references that may not outlive this call.
  const auto confirm = [=, this](const Json&) {
    const auto onConfirmed = [onSuccess](const Items& items) { CompleteCatalogPurchase(items, onSuccess); };
    CallCatalog<Items>("ConfirmPurchase", Json::Object({{"OrderId", orderId}}), "Items", onConfirmed,
                       onFailure);
  };
  const Json payment = Json::Object(
      {{"OrderId", orderId}, {"ProviderName", option.ProviderName}, {"Currency", option.Currency}});
  CallCatalog<Json>("PayForPurchase", payment, {}, confirm, onFailure);
}

void MobilePurchaseManager::FakePurchase(const std::string& itemID, int price, const std::string& store,
                                         const std::string& catalogVersion, ItemsCallback onSuccess,
                                         Action onFailure) {
  // Nested in the answer to the funding request, because the purchase spends what that request
  // adds: for a price of 500, 500 is credited first and then spent. If the credit fails, nothing
  // is bought.
  const auto buy = [=, this](const Json&) {
    PurchaseItem(itemID, tarvocore::FAKE_MONEY_CURRENCY, price, store, catalogVersion, onSuccess, onFailure);
  };
  const Json funds = Json::Object({{"VirtualCurrency", tarvocore::FAKE_MONEY_CURRENCY}, {"Amount", price}});
  CallCatalog<Json>("AddUserVirtualCurrency", funds, {}, buy, onFailure);
}

}  // namespace tarvo
