// Buying items with virtual currency.
#include "engine/time/time.h"
#include "game/backend/session/login_results.h"
#include "game/shop/store.h"

namespace tarvo {
namespace {

constexpr const char* STORE_NAME = "IAP";

}  // namespace

void Store::PurchaseItem(const std::string& itemId, const std::string& currency, int price,
                         int purchaseAmount, int colorId, bool instantBuy,
                         const DeferredCallback& onDeferred) {
  if (Busy()) return;
  const PurchaseRequest request = {{static_cast<float>(price), currency}, itemId, colorId, purchaseAmount};
  TimeSinceLastRequest = 0;
  if (instantBuy) return SendPurchaseRequest(request);

  if (CurrentRequest && CurrentRequest->ItemID == itemId) {
    CurrentRequest->Amount += purchaseAmount;
  } else if (const auto previous = std::exchange(CurrentRequest, request)) {
    SendPurchaseRequest(*previous);
  }
  CallIfSet(onDeferred, purchaseAmount);
}

void Store::PurchaseItem(const CatalogItem& itemToPurchase, const std::string& currency, int purchaseAmount,
                         bool instantBuy, const DeferredCallback& onDeferred) {
  PurchaseItem(itemToPurchase.ItemID, currency, static_cast<int>(itemToPurchase.Price), purchaseAmount, 0,
               instantBuy, onDeferred);
}

void Store::PurchaseItem(const CatalogItem& itemToPurchase, const std::string& currency, bool instantBuy,
                         const DeferredCallback& onDeferred) {
  PurchaseItem(itemToPurchase, currency, 1, instantBuy, onDeferred);
}

void Store::PurchaseItem(const std::string& itemId, const std::string& currency, int price, int colorId,
                         bool instantBuy, const DeferredCallback& onDeferred) {
  PurchaseItem(itemId, currency, price, 1, colorId, instantBuy, onDeferred);
}

void Store::SendPurchaseRequest(const PurchaseRequest& request) {
  if (!purchaseManager) return OnPurchaseFailed(PurchaseManager::Unavailable());
  purchaseManager->PurchaseItem(
      request.ItemID, request.Currency, static_cast<int>(request.Price), request.Amount, STORE_NAME,
      [this](const PurchaseManager::PurchaseItemResult& result) { OnPurchaseSucessful(result); },
      [this](const PurchaseManager::PurchaseError& error) { OnPurchaseFailed(error); }, request.ColorID);
}

void Store::RequestManagementUpdate() {
  if (!CurrentRequest) return;
  if (TimeSinceLastRequest < TimeUntilRequestSent) {
    TimeSinceLastRequest += Time::UnscaledDeltaTime();
  } else if (!Busy()) {
    SendPurchaseRequest(*std::exchange(CurrentRequest, std::nullopt));
  }
}

void Store::CheckPendingRealMoneyPurchases(const std::function<void(bool)>& resultAction) const {
  if (resultAction) resultAction(false);
}

}  // namespace tarvo
