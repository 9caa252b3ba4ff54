#pragma once

#include <variant>

#include "core/progression/shop.h"
#include "services/backend_client.h"

namespace tarvo {

/// Sends purchases to the backend and reads its answers. Each operation ends in one of its two callbacks,
/// either of which may be empty, unless the manager has been destroyed.
class MobilePurchaseManager : public Tracked {
 public:
  using PurchaseError = tarvocore::PurchaseError;
  using ConversionResult = tarvocore::ConversionResult;

  struct PurchaseItemResult {
    /// At least one list, and none empty. A chest's contents are the first.
    std::vector<std::vector<tarvocore::Reward>> ObtainedItems;
    /// False when the purchase had already been made, so that the rewards are only to be shown.
    bool ApplyObtainedItems = true;
  };

  using Action = std::function<void()>;
  using ResultCallback = std::function<void(const PurchaseItemResult&)>;
  using ErrorCallback = std::function<void(const PurchaseError&)>;
  using ItemsCallback = std::function<void(const std::vector<tarvocore::BackendCatalogItem>&)>;

  static constexpr double PURCHASE_LOCK_TIME = 1;
  static constexpr const char* PURCHASE_ERROR_VAR_NAME = "error";
  static constexpr const char* PURCHASE_ALREADY_MADE_VAR_NAME = "AlreadyObtainedResult";

  /// A call is under way.
  bool Busy() const { return callsInFlight > 0; }
  /// False for `PURCHASE_LOCK_TIME` after an item of the shop was asked for.
  bool PurchasePossible() const;

  // The shop

  /// The backend charges its own price: `currency`, `price` and `store` are only reported to the analytics.
  void PurchaseItem(const std::string& itemID, const std::string& currency, int price, int quantity,
                    const std::string& store, ResultCallback onSuccess, ErrorCallback onFailure, int colorId);
  void ConvertCurrency(const std::string& conversionId, int amountRequested,
                       std::function<void(const ConversionResult&)> onSuccess, ErrorCallback onFailure);
  /// What a result of "makePurchase" means. One that grants nothing is a failure.
  static std::variant<PurchaseItemResult, PurchaseError> ReadPurchaseResult(const Json& result);
  static PurchaseError Unavailable();

  // The backend's own catalogue, which the shop does not use

  /// Buys at once. The price must be the catalogue's.
  void PurchaseItem(const std::string& itemID, const std::string& currency, int price,
                    const std::string& store, const std::string& catalogVersion, ItemsCallback onSuccess,
                    Action onFailure);
  /// Buys through an order, which is started, paid and confirmed.
  void PurchaseItem(const std::string& itemID, const std::string& currency, const std::string& store,
                    const std::string& catalogVersion, ItemsCallback onSuccess, Action onFailure);
  /// Buys with money that is made up first. Only a development server whose shop allows it accepts that.
  void FakePurchase(const std::string& itemID, int price, const std::string& store,
                    const std::string& catalogVersion, ItemsCallback onSuccess, Action onFailure);

 private:
  /// Runs a cloud function. Its refusal, like a failure of the call, goes to `onFailure`.
  void CallFunction(const std::string& name, const Json& parameter, std::function<void(const Json&)> onResult,
                    const ErrorCallback& onFailure);
  /// Sends one step of a catalogue purchase, and reads a member of its answer.
  template <class T>
  void CallCatalog(std::string operation, const Json& body, std::string member,
                   std::function<void(const T&)> onAnswer, const Action& onFailure);
  void PayForOrder(const std::string& orderId, const tarvocore::PaymentOption& option,
                   const ItemsCallback& onSuccess, const Action& onFailure);

  int callsInFlight = 0;
  std::optional<double> lastPurchaseRequestTime;  // In real time, which setting the date cannot turn back.
};

}  // namespace tarvo
