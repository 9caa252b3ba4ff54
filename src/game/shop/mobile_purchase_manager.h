#pragma once

#include <deque>
#include <variant>

#include "base/log.h"
#include "core/progression/shop.h"
#include "core/progression/store_receipt.h"
#include "services/backend_client.h"
#include "services/store/platform_store.h"

namespace tarvo {

/// Sends purchases to the backend and reads its answers. Each operation ends in one of its two callbacks,
/// either of which may be empty, unless the manager has been destroyed.
class MobilePurchaseManager : public Tracked {
 public:
  using PurchaseError = tarvocore::PurchaseError;
  using ConversionResult = tarvocore::ConversionResult;
  using DeliveredPurchases = tarvocore::DeliveredPurchases;
  using PurchaseItemResult = tarvocore::PurchaseItemResult;
  using Product = PlatformStore::Product;

  using Action = std::function<void()>;
  using ResultCallback = std::function<void(const PurchaseItemResult&)>;
  using ErrorCallback = std::function<void(const PurchaseError&)>;
  using ItemsCallback = std::function<void(const std::vector<tarvocore::BackendCatalogItem>&)>;

  static constexpr double PURCHASE_LOCK_TIME = 1;
  /// The pause between two checks for the purchases that the backend holds.
  static constexpr double CHECK_DELAY = 1;
  /// The checks made for a purchase just handed over, before the player is told that it comes later.
  static constexpr int MAX_DELIVERY_CHECKS = 10;
  static constexpr const char* PURCHASE_ERROR_VAR_NAME = "error";
  static constexpr const char* PURCHASE_ALREADY_MADE_VAR_NAME = "AlreadyObtainedResult";

  /// What the platform store is to sell, and whom to tell how its purchases end. The delivery condition
  /// answers whether a completed purchase may be delivered now; until it may, it waits on the device.
  struct RealMoneySetup {
    std::vector<PlatformStore::ProductDefinition> Products;
    std::function<bool()> ProcessPurchaseCheck;
    std::function<void(const DeliveredPurchases&)> OnRealMoneyPurchaseSuccess;
    ErrorCallback OnRealMoneyPurchaseFailure;
    Action OnRealMoneyPurchaseDeferred;
    Action OnInitializationFinished;
  };

  MobilePurchaseManager() = default;
  /// Asks the backend for the store's key and starts the platform store with it.
  explicit MobilePurchaseManager(RealMoneySetup setup);

  /// A call is under way, or a real-money purchase has not ended.
  bool Busy() const { return callsInFlight > 0 || realMoneyBusy; }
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

  // Real money, through the platform store. Each purchase ends in one of the setup's three callbacks.

  bool IsInitialized() const { return platform.IsInitialized(); }
  /// The platform store has tried to start and could not, as on a server that sells nothing for real money.
  bool StoreUnavailable() const { return !storeStarting && !IsInitialized(); }
  /// "0" and "RM" for a product that cannot be bought now.
  std::string GetRealMoneyPrice(const std::string& productId) const;
  std::string GetRealMoneyCurrency(const std::string& productId) const;
  /// Buys a catalogue item: the backend names the product, and the platform store sells it.
  void RealMoneyPurchase(const std::string& itemID);
  /// True at once while purchases wait on the device; else the backend's answer.
  void CheckForPendingRealMoneyPurchases(std::function<void(bool)> onResult);
  /// Delivers the oldest purchase waiting on the device, else fetches what the backend holds. When there is
  /// nothing, the success callback gets no items.
  void ProcessPendingPurchase();
  void Update();
  /// The failure for each way in which the platform store can refuse.
  static PurchaseError FailureFor(PlatformStore::FailureReason reason);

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

  /// Runs a real-money cloud function. `onStoreRefused`, when set, takes the refusal of a server that sells
  /// nothing for real money in place of `onFailure`.
  void CallRealMoney(const std::string& name, const Json& parameter,
                     std::function<void(const Json&)> onResult,
                     std::function<void(const PurchaseError&)> onFailure,
                     std::function<void()> onStoreRefused = {});
  void OnStoreKey(const Json& result);
  void OnStoreStarted();
  void BuyProduct(const std::string& productId);
  bool OnProcessPurchase(const Product& product);
  void Deliver(const Product& product);
  void CheckBackend(std::function<void(bool)> onResult, int checksLeft);
  void Fetch();
  void ReturnFailure(const PurchaseError& error);

  RealMoneySetup setup;
  PlatformStore platform;
  /// Completed purchases that wait on the device for the shop, the oldest first.
  std::deque<Product> pendingPurchases;
  std::optional<std::string> lastSentReceiptString;
  /// Checks asked for before the platform store has reported what it holds.
  std::vector<std::function<void(bool)>> checksAwaitingStore;
  bool storeStarting = false;
  /// Whether the server has refused real-money calls: then nothing can be pending there.
  bool serverSellsNothing = false;
  bool realMoneyBusy = false;
  /// How a failure is logged: as a warning while the backend's refusal is handed on.
  LogLevel failureLogLevel = LogLevel::Error;
  /// The next check of a purchase just handed over, in real time.
  std::optional<double> nextCheckTime;
  std::function<void()> nextCheck;
  int callsInFlight = 0;
  std::optional<double> lastPurchaseRequestTime;  // In real time, which setting the date cannot turn back.
};

}  // namespace tarvo
