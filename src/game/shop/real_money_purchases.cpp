// Buying for real money through the platform store. The backend grants a purchase only for its receipt,
// so the store is told that a purchase is delivered only once the backend holds it.
#include "base/log.h"
#include "base/strings.h"
#include "engine/time/time.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/backend/session/play_fab_wrapper.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/mobile_purchase_manager.h"
#include "game/shop/payment_sheet.h"

namespace tarvo {
namespace {

using tarvocore::PurchaseError;
using FailureReason = PlatformStore::FailureReason;

constexpr const char* NO_PRICE = "0";
// Keys of `StoreIds`, which the constructor fills for every product with the same lower-case id
// under both names.
constexpr const char* STORE_NAMES[] = {"AppleAppStore", "GooglePlay"};
constexpr const char* UNAVAILABLE = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PURCHASEUNAVAILABLE";
constexpr const char* NOT_INITIALIZED = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PURCHASENOTINITIALIZED";
constexpr const char* NOT_INITIALIZED_HEADER = "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_PURCHASENOTINITIALIZED";
constexpr const char* LATE = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PURCHASELATE";
constexpr const char* LATE_HEADER = "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_PURCHASELATE";

/// How a call that failed as a whole is told, such as "Service Unavailable" while the backend is out.
PurchaseError FailureOf(BackendErrorCode code) {
  // The empty header carries meaning: `Deliver` takes an error without one for a failed call and
  // puts the purchase back in the queue. A header added here would change that.
  return {std::string(Trim(PlayFabWrapper::ToStringWithSpaces(code))), ""};
}

// A `PurchaseError` holds no code, so an outage is recognised by building its texts again and
// comparing both.
bool IsOutage(const PurchaseError& error) {
  const PurchaseError outage = FailureOf(BackendErrorCode::ServiceUnavailable);
  return error.error == outage.error && error.errorHeader == outage.errorHeader;
}

/// A server that sells nothing for real money, as a public one does, refuses every call of the platform
/// store with this code.
bool IsStoreRefused(const BackendError& error) {
  // The test reads the message, not the code: it must begin with the code's name followed directly
  // by a colon.
  return error.Message.starts_with(fmt::format("{}:", BackendErrorName(BackendErrorCode::NotAllowed)));
}

// Builds the pair of terms from one suffix: "USERCANCELLED" gives the DESC term ending in
// "_DESC_USERCANCELLED" and the HEADER term ending in "_HEADER_USERCANCELLED".
PurchaseError Texts(std::string_view name) {
  return {fmt::format("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_{}", name),
          fmt::format("IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_{}", name)};
}

}  // namespace

// Starting takes two steps: the key comes from the backend, then `OnStoreKey` starts the platform
// store. Success and failure both end in `OnStoreStarted`. The key call bypasses `CallRealMoney`,
// so `Busy` does not count it; `storeStarting` marks this time instead.
MobilePurchaseManager::MobilePurchaseManager(RealMoneySetup realMoney) : setup(std::move(realMoney)) {
  storeStarting = true;
  for (auto& product : setup.Products) {
    for (const char* store : STORE_NAMES)
      product.StoreIds[store] = ToLower(product.Id);
  }
  const auto onKey = [this](const Json& result) { OnStoreKey(result); };
  const auto onError = [this](const BackendError& error) {
    // Set before `OnStoreStarted`, because that runs the waiting checks, and `CheckBackend` reads
    // this flag to answer them without a call.
    serverSellsNothing = IsStoreRefused(error);
    Log::Warning("The store could not start: {}", error.Message);
    OnStoreStarted();
  };
  BackendClient::Current().CallFunction({"getStoreKey", Json::Object()}, WhileAlive(this, onKey),
                                        WhileAlive(this, onError));
}

void MobilePurchaseManager::OnStoreKey(const Json& result) {
  const std::string key = result.IsObject() && result.Contains("Key") ? result["Key"].AsString() : "";
  // These lambdas hold a plain `this`, as the platform store is a member of the manager. The
  // answer handed to the payment sheet is wrapped in `WhileAlive`, since the sheet is a screen of
  // its own.
  PlatformStore::Listener listener{
      .OnInitialized = [this] { OnStoreStarted(); },
      .OnInitializeFailed =
          [this](const std::string& reason) {
            Log::Warning("The store could not start: {}", reason);
            OnStoreStarted();
          },
      .ProcessPurchase = [this](const Product& product) { return OnProcessPurchase(product); },
      .OnPurchaseFailed =
          [this](const Product&, FailureReason reason) {
            // The player's own no on the payment sheet is no fault of the game.
            const LogLevel usual = failureLogLevel;
            // `ReturnFailure` reads the level from the member, so it is changed just around that
            // call and put back afterwards; otherwise later failures would be logged as Info too.
            if (reason == FailureReason::UserCancelled) failureLogLevel = LogLevel::Info;
            ReturnFailure(FailureFor(reason));
            failureLogLevel = usual;
          },
      .OnPurchaseDeferred =
          [this](const Product&) {
            // A deferred purchase reaches neither the success nor the failure callback here, so
            // the flag must be cleared at this point or `Busy` would stay true.
            realMoneyBusy = false;
            CallIfSet(setup.OnRealMoneyPurchaseDeferred);
          },
      .ConfirmPayment =
          [this](const Product& product, std::function<void(bool)> answer) {
            // In the language of the moment, which may have changed since the store started.
            PaymentSheet::Ask(UIManager::TranslateTerm(product.Definition.Title),
                              product.LocalizedPriceString, WhileAlive(this, std::move(answer)));
          },
  };
  platform.Initialize(setup.Products, PlayFabManager::instance()->PlayFabId, key, std::move(listener));
}

// Products are looked up only once the store has started. One that is unknown or not for sale now
// gets the same placeholder as a store that is not running.
std::string MobilePurchaseManager::GetRealMoneyPrice(const std::string& productId) const {
  const Product* product = IsInitialized() ? platform.FindProduct(productId) : nullptr;
  return product && product->AvailableToPurchase ? product->LocalizedPriceString : NO_PRICE;
}

std::string MobilePurchaseManager::GetRealMoneyCurrency(const std::string& productId) const {
  const Product* product = IsInitialized() ? platform.FindProduct(productId) : nullptr;
  return product && product->AvailableToPurchase ? product->IsoCurrencyCode : tarvocore::REAL_MONEY_CURRENCY;
}

// The flag stays set across the whole chain: the backend prepares the purchase, `BuyProduct` hands
// it to the store, and the store reports back through the listener. Every early way out goes
// through `ReturnFailure`, which clears it.
void MobilePurchaseManager::RealMoneyPurchase(const std::string& itemID) {
  realMoneyBusy = true;
  lastPurchaseRequestTime = Time::RealElapsed();
  const auto onPrepared = [this](const Json& result) {
    const auto preparation = TryFromJson<tarvocore::PurchasePreparation>(result);
    // An answer that cannot be read and one with an empty product id end alike, before the store
    // is asked for anything.
    if (!preparation || preparation->ProductId.empty())
      return ReturnFailure({NOT_INITIALIZED, NOT_INITIALIZED_HEADER});
    BuyProduct(preparation->ProductId);
  };
  CallRealMoney("makePurchase", Json::Object({{"ItemID", itemID}}), onPrepared,
                [this](const PurchaseError& error) { ReturnFailure(error); });
}

void MobilePurchaseManager::BuyProduct(const std::string& productId) {
  const Product* product = IsInitialized() ? platform.FindProduct(productId) : nullptr;
  // Checked here again, since the backend's product may be unknown to the store or not for sale at
  // the moment.
  if (!product || !product->AvailableToPurchase) return ReturnFailure({UNAVAILABLE, ""});
  Log::Info("Purchasing product asynchronously: '{}'", productId);
  TarvoEvent::instance()->LogPurchaseCurrency(productId, productId, product->LocalizedPrice,
                                              product->IsoCurrencyCode);
  // Cleared before the store is asked, so that the first report of this purchase is not compared
  // with the receipt of an earlier one.
  lastSentReceiptString.reset();
  platform.InitiatePurchase(productId);
}

// The store may report one purchase more than once. A receipt already sent is ignored, one that
// may be delivered now goes to `Deliver`, and the others wait for `ProcessPendingPurchase`. The
// answer is false in each case; the purchase is closed later, by `ConfirmPendingPurchase`.
bool MobilePurchaseManager::OnProcessPurchase(const Product& product) {
  if (lastSentReceiptString == product.Receipt) {
    Log::Warning("Duplicate process purchase call received for: {}. Ignoring request",
                 product.LocalizedTitle);
    return false;
  }
  Log::Info("Purchase successful of {} at {}{}", product.LocalizedTitle, product.LocalizedPriceString,
            product.IsoCurrencyCode);
  // Without a delivery condition the purchase is queued, just as when the condition says no.
  if (setup.ProcessPurchaseCheck && setup.ProcessPurchaseCheck()) {
    Deliver(product);
  } else {
    // The receipt identifies a purchase: reported twice while it waits, it still takes one place
    // in the queue.
    if (std::ranges::none_of(pendingPurchases,
                             [&](const Product& p) { return p.Receipt == product.Receipt; }))
      pendingPurchases.push_back(product);
    realMoneyBusy = false;
  }
  return false;  // Open until the backend holds it.
}

// Redeems the receipt, closes the purchase at the store, then asks the backend until it holds the
// goods and fetches them. The product is captured by value because the answers come after this
// call has returned.
void MobilePurchaseManager::Deliver(const Product& product) {
  // Set here as well, since a purchase from the queue or one left over from an earlier run arrives
  // without `RealMoneyPurchase`.
  realMoneyBusy = true;
  // Remembered before the call goes out, so that a repeated report during the call is dropped by
  // `OnProcessPurchase`.
  lastSentReceiptString = product.Receipt;
  const auto onRedeemed = [this, product](const Json& result) {
    const auto redemption = TryFromJson<tarvocore::ReceiptRedemption>(result);
    if (!redemption || !redemption->Redeemed) return ReturnFailure(Texts("UNKNOWNERROR"));
    // Must follow the check of `Redeemed`: confirming earlier would close the purchase at the
    // store before the backend has accepted its receipt.
    platform.ConfirmPendingPurchase(product);
    TarvoEvent::instance()->LogPurchaseSuccess(product.LocalizedTitle, product.IsoCurrencyCode,
                                               product.LocalizedPrice);
    const auto onChecked = [this](bool pending) { pending ? Fetch() : ReturnFailure({LATE, LATE_HEADER}); };
    // With 10 checks and a pause of 1 second between two of them, ten plain "no" answers mean nine
    // pauses, so the player hears that it comes later after some 9 seconds plus the time of the
    // calls.
    CheckBackend(onChecked, MAX_DELIVERY_CHECKS);
  };
  const auto onFailure = [this, product](const PurchaseError& error) {
    // Still open at the store. The backend's refusal, which has a header, is final for this run; after a
    // failed call the purchase is tried again when the shop next starts. Both come again after a restart.
    lastSentReceiptString.reset();
    // The front keeps the queue oldest first for a purchase that `ProcessPendingPurchase` took
    // from there.
    if (error.errorHeader.empty()) pendingPurchases.push_front(product);
    ReturnFailure(error);
  };
  CallRealMoney("redeemStoreReceipt", Json::Object({{"Receipt", product.Receipt}}), onRedeemed, onFailure);
}

void MobilePurchaseManager::OnStoreStarted() {
  // Must come first: while the flag is set, `CheckForPendingRealMoneyPurchases` would put each
  // waiting check back on the list instead of running it.
  storeStarting = false;
  CallIfSet(setup.OnInitializationFinished);
  // The store reports what it still holds right after it starts; a check asked for before then waits for it.
  for (auto& check : std::exchange(checksAwaitingStore, {}))
    CheckForPendingRealMoneyPurchases(std::move(check));
}

void MobilePurchaseManager::CheckForPendingRealMoneyPurchases(std::function<void(bool)> onResult) {
  if (storeStarting) return checksAwaitingStore.push_back(std::move(onResult));
  if (!pendingPurchases.empty()) return CallIfSet(onResult, true);
  // A count of 1 makes the backend's first "no" final, so no later check is scheduled.
  CheckBackend(std::move(onResult), 1);
}

// Repeats itself through `Update`: a "no" with checks left stores the next round in `nextCheck`,
// with the count one lower, and returns. From 3, the rounds run with 3, 2 and 1, and the last one
// answers false.
void MobilePurchaseManager::CheckBackend(std::function<void(bool)> onResult, int checksLeft) {
  if (serverSellsNothing) return CallIfSet(onResult, false);
  realMoneyBusy = true;
  const auto onChecked = [this, onResult, checksLeft](const Json& result) {
    // Cleared before `onResult`, which may look at `Busy` or start the next step.
    realMoneyBusy = false;
    const auto check = TryFromJson<tarvocore::CheckPurchaseResult>(result);
    if (check && check->Result) return CallIfSet(onResult, true);
    if (checksLeft <= 1) return CallIfSet(onResult, false);
    // During the pause no call is in flight, so this flag alone keeps `Busy` true until the next
    // check.
    realMoneyBusy = true;
    nextCheckTime = Time::RealElapsed() + CHECK_DELAY;
    nextCheck = [this, onResult, checksLeft] { CheckBackend(onResult, checksLeft - 1); };
  };
  const auto onFailure = [this, onResult](const PurchaseError& error) {
    ReturnFailure(error);
    CallIfSet(onResult, false);
  };
  const auto onRefused = [this, onResult] {
    Log::Info("This server sells nothing for real money: no purchase can be pending there");
    // Later checks then end at the top of `CheckBackend` without a call. The refusal is answered
    // as "nothing pending" and does not reach the failure callback.
    serverSellsNothing = true;
    realMoneyBusy = false;
    CallIfSet(onResult, false);
  };
  CallRealMoney("checkRealMoneyPendingPurchases", Json::Object(), onChecked, onFailure, onRefused);
}

void MobilePurchaseManager::ProcessPendingPurchase() {
  if (!pendingPurchases.empty()) {
    // A copy, because `pop_front` destroys the element that a reference would point to.
    const Product oldest = pendingPurchases.front();
    pendingPurchases.pop_front();
    return Deliver(oldest);
  }
  CheckBackend(
      [this](bool pending) {
        if (pending) return Fetch();
        // Nothing to deliver: the waiting ends all the same.
        realMoneyBusy = false;
        CallIfSet(setup.OnRealMoneyPurchaseSuccess, DeliveredPurchases{});
      },
      1);
}

void MobilePurchaseManager::Fetch() {
  realMoneyBusy = true;
  const auto onFetched = [this](const Json& result) {
    const auto delivered = TryFromJson<DeliveredPurchases>(result);
    if (!delivered) return ReturnFailure(Texts("UNKNOWNERROR"));
    // Cleared before the success callback, so that the callback finds the manager free.
    realMoneyBusy = false;
    CallIfSet(setup.OnRealMoneyPurchaseSuccess, *delivered);
    for (const auto& list : delivered->NewItems) {
      for (const tarvocore::Reward& reward : list) {
        // Only the two currencies are reported to the analytics; other rewards are skipped.
        if (reward.RewardId != tarvocore::SoftCurrencyPlayFabKey &&
            reward.RewardId != tarvocore::HardCurrencyPlayFabKey)
          continue;
        TarvoEvent::instance()->LogReceivedInGameCurrency(
            reward.RewardId, reward.Amount, "DirectPurchaseFromStore",
            fmt::format("{} {}", reward.RewardId, reward.Amount));
      }
    }
  };
  CallRealMoney("getRealMoneyPendingPurchases", Json::Object(), onFetched,
                [this](const PurchaseError& error) { ReturnFailure(error); });
}

// Has to be called regularly: the platform store advances here, and the delayed checks of
// `CheckBackend` run from here.
void MobilePurchaseManager::Update() {
  platform.Update();
  if (nextCheckTime && Time::RealElapsed() >= *nextCheckTime) {
    nextCheckTime.reset();
    // The slot is emptied before the check runs, since the check may schedule another. Assigning
    // to `nextCheck` while it ran in place would destroy the function being executed.
    std::exchange(nextCheck, {})();
  }
}

void MobilePurchaseManager::ReturnFailure(const PurchaseError& error) {
  // A service that is out for a while is no fault of the game: the player is told, a check comes again
  // when the home screen or the shop next starts, and a purchase stays open at the store until then.
  Log::Write(IsOutage(error) ? LogLevel::Warning : failureLogLevel, error.error);
  // The flag falls before the callback is told, so a new purchase can be started from there.
  realMoneyBusy = false;
  CallIfSet(setup.OnRealMoneyPurchaseFailure, error);
}

PurchaseError MobilePurchaseManager::FailureFor(FailureReason reason) {
  switch (reason) {
    case FailureReason::PurchasingUnavailable:
      return Texts("PURCHASEUNAVAILABLE");
    case FailureReason::ExistingPurchasePending:
      return Texts("PENDINGPURCHASE");
    case FailureReason::ProductUnavailable:
      return Texts("INVALIDPURCHASE");
    case FailureReason::UserCancelled:
      return Texts("USERCANCELLED");
    case FailureReason::PaymentDeclined:
      return Texts("PAYMENTDECLINED");
    case FailureReason::DuplicateTransaction:
      return Texts("DUPLICATEPURCHASE");
    case FailureReason::Unknown:
      break;
  }
  // Reached by `Unknown` and by a value outside the enumeration.
  return Texts("UNKNOWNERROR");
}

// Separates three endings: a result, a refusal that arrives as a normal answer with an "error"
// member, and a call that failed. Just one of the callbacks runs for each.
void MobilePurchaseManager::CallRealMoney(const std::string& name, const Json& parameter,
                                          std::function<void(const Json&)> onResult,
                                          std::function<void(const PurchaseError&)> onFailure,
                                          std::function<void()> onStoreRefused) {
  const auto onAnswer = [this, onResult, onFailure](const Json& result) {
    // Counted down before any callback, so that `Busy` no longer includes this call when the next
    // step begins.
    --callsInFlight;
    if (!result.IsObject() || !result.Contains(PURCHASE_ERROR_VAR_NAME)) return onResult(result);
    // The backend's no, such as one short of gems, is shown to the player: no fault of the game.
    const LogLevel usual = std::exchange(failureLogLevel, LogLevel::Warning);
    // A refusal whose content cannot be read is still a failure, told with the general text. The
    // lowered log level holds while `onFailure` runs, because `ReturnFailure` logs in there.
    onFailure(TryFromJson<PurchaseError>(result).value_or(Unavailable()));
    failureLogLevel = usual;
  };
  const auto onError = [this, name, onFailure, onStoreRefused](const BackendError& error) {
    --callsInFlight;
    if (onStoreRefused && IsStoreRefused(error)) return onStoreRefused();
    PlayFabManager::LogPlayFabError(error, name);
    onFailure(FailureOf(error.Code));
  };
  // Raised before sending, so that even an answer given during the call would find the count above
  // zero.
  ++callsInFlight;
  BackendClient::Current().CallFunction({name, parameter}, WhileAlive(this, onAnswer),
                                        WhileAlive(this, onError));
}

}  // namespace tarvo
