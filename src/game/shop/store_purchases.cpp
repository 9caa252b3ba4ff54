// Buying items with virtual currency.
#include "engine/time/time.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/session/login_results.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/shop_screen.h"
#include "game/shop/store.h"

namespace tarvo {
namespace {

constexpr const char* STORE_NAME = "IAP";

}  // namespace

// The overload in which the others end. Unless instantBuy is set, the purchase is held back in
// CurrentRequest, so that quick repeated taps on one item become a single backend call, sent later
// by RequestManagementUpdate.
void Store::PurchaseItem(const std::string& itemId, const std::string& currency, int price,
                         int purchaseAmount, int colorId, bool instantBuy,
                         const DeferredCallback& onDeferred) {
  // A busy store drops the purchase without a word: onDeferred is not called, so the caller must
  // not count the item as bought.
  if (Busy()) return;
  const PurchaseRequest request = {{static_cast<float>(price), currency}, itemId, colorId, purchaseAmount};
  // Each new tap restarts the wait, so a held request goes out only after the taps have stopped
  // for TimeUntilRequestSent.
  TimeSinceLastRequest = 0;
  // An instant purchase goes past the held request, which stays in place and is sent in its own
  // time.
  if (instantBuy) return SendPurchaseRequest(request);

  if (CurrentRequest && CurrentRequest->ItemID == itemId) {
    // Three taps of one piece each leave a single request with Amount 3. Merging goes by ItemID
    // alone.
    CurrentRequest->Amount += purchaseAmount;
  } else if (const auto previous = std::exchange(CurrentRequest, request)) {
    // The player has moved to another item. The new request has already taken the slot, and the
    // one it pushed out is sent now so that it is not lost. If the slot was empty, nothing is sent
    // here.
    SendPurchaseRequest(*previous);
  }
  // Reports the amount of this call, not the merged total: the third tap of one piece gives 1
  // although 3 are waiting.
  CallIfSet(onDeferred, purchaseAmount);
}

void Store::PurchaseItem(const CatalogItem& itemToPurchase, const std::string& currency, int purchaseAmount,
                         bool instantBuy, const DeferredCallback& onDeferred) {
  // The cast cuts off a fraction, so 99.9 becomes 99. The 0 is the colour, which this form of
  // purchase does not take.
  PurchaseItem(itemToPurchase.ItemID, currency, static_cast<int>(itemToPurchase.Price), purchaseAmount, 0,
               instantBuy, onDeferred);
}

void Store::PurchaseItem(const CatalogItem& itemToPurchase, const std::string& currency, bool instantBuy,
                         const DeferredCallback& onDeferred) {
  PurchaseItem(itemToPurchase, currency, 1, instantBuy, onDeferred);
}

// The second number here is the colour, whereas in the overload with one more argument that place
// holds the amount. Both are plain ints, so the compiler will not notice a mix-up.
void Store::PurchaseItem(const std::string& itemId, const std::string& currency, int price, int colorId,
                         bool instantBuy, const DeferredCallback& onDeferred) {
  PurchaseItem(itemId, currency, price, 1, colorId, instantBuy, onDeferred);
}

void Store::SendPurchaseRequest(const PurchaseRequest& request) {
  // A missing manager is reported through the same OnPurchaseFailed as a refused purchase, so
  // failures have one way out.
  if (!purchaseManager) return OnPurchaseFailed(PurchaseManager::Unavailable());
  purchaseManager->PurchaseItem(
      request.ItemID, request.Currency, static_cast<int>(request.Price), request.Amount, STORE_NAME,
      [this](const PurchaseManager::PurchaseItemResult& result) { OnPurchaseSucessful(result); },
      [this](const PurchaseManager::PurchaseError& error) { OnPurchaseFailed(error); }, request.ColorID);
}

// Meant to run every frame. It counts unscaled time, so slowing or stopping game time does not
// hold a purchase back. If the store is busy when the wait is over, the request stays and is tried
// again on the next call.
void Store::RequestManagementUpdate() {
  if (!CurrentRequest) return;
  if (TimeSinceLastRequest < TimeUntilRequestSent) {
    TimeSinceLastRequest += Time::UnscaledDeltaTime();
  } else if (!Busy()) {
    // The exchange empties the slot before sending, so the request goes out once. The temporary it
    // returns lives until the call has ended, which is as long as the reference parameter needs
    // it.
    SendPurchaseRequest(*std::exchange(CurrentRequest, std::nullopt));
  }
}

// Builds the manager from the loaded catalogue, so the catalogue has to come first: without
// configuredStore no products are registered. Calling it again replaces the manager. The callbacks
// hold a raw this pointer, and the store owns the manager that keeps them.
void Store::InitPurchaseManager() {
  PurchaseManager::RealMoneySetup setup{
      .ProcessPurchaseCheck = [this] { return OnProcessPurchaseReceived(); },
      .OnRealMoneyPurchaseSuccess =
          [this](const PurchaseManager::DeliveredPurchases& delivered) {
            RealMoneyPurchaseSuccessfulCallback(delivered);
          },
      .OnRealMoneyPurchaseFailure =
          [this](const PurchaseManager::PurchaseError& error) { RealMoneyPurchaseFailedCallback(error); },
      .OnRealMoneyPurchaseDeferred = [this] { RealMoneyPurchaseDeferred(); },
  };
  // The conditional gives a temporary copy of the list, and binding it to a const reference keeps
  // it alive for the loop.
  const std::vector<std::string>& ids =
      configuredStore ? configuredStore->IAPIDs : std::vector<std::string>();
  // Kept in a local because the search below returns iterators into it; ItemsOnSale() returns a
  // new list each time.
  const Catalog items = ItemsOnSale();
  for (const std::string& id : ids) {
    const auto item =
        std::ranges::find(items, id, [](const CatalogItemPtr& item) { return item->PurchaseID; });
    // An id without an item on sale is registered all the same, with price 0 and the id as its
    // title, so the product is still known to the manager.
    setup.Products.push_back({.Id = id,
                              .Price = item == items.end() ? 0 : (*item)->Price,
                              .Title = item == items.end() ? id : (*item)->DisplayName});
  }
  purchaseManager = std::make_unique<PurchaseManager>(std::move(setup));
}

void Store::RealMoneyPurchaseSuccessfulCallback(const PurchaseManager::DeliveredPurchases& delivered) {
  OnRealMoneyPurchaseSucessful(delivered.NewItems);
}

void Store::RealMoneyPurchaseFailedCallback(const PurchaseManager::PurchaseError& error) {
  OnRealMoneyPurchaseFailed(error);
}

void Store::RealMoneyPurchaseDeferred() {
  OnRealMoneyPurchaseDeferred();
}

// The manager's ProcessPurchaseCheck: it says yes only while the shop screen exists and is active.
bool Store::OnProcessPurchaseReceived() const {
  return Shop && Shop->IsActiveAndEnabled();
}

void Store::RealMoneyPurchaseItem(const CatalogItem& itemToPurchase, const std::string&) {
  // Checked before logging, so that taps which are ignored do not appear as purchase requests in
  // the analytics.
  if (Busy() || !purchaseManager) return;
  TarvoEvent::instance()->LogTagEvent(TarvoEventType::RequestPurchase);
  purchaseManager->RealMoneyPurchase(itemToPurchase.ItemID);
}

std::string Store::GetRealMoneyPrice(const CatalogItem& catalogItem) const {
  return purchaseManager ? purchaseManager->GetRealMoneyPrice(catalogItem.PurchaseID) : "0";
}

// False also when there is no manager yet, so false does not promise that real-money purchases
// will work.
bool Store::RealMoneyUnavailable() const {
  return purchaseManager && purchaseManager->StoreUnavailable();
}

std::string Store::GetRealMoneyCurrency(const CatalogItem& catalogItem) const {
  return purchaseManager ? purchaseManager->GetRealMoneyCurrency(catalogItem.PurchaseID)
                         : tarvocore::REAL_MONEY_CURRENCY;
}

void Store::CheckPendingRealMoneyPurchases(const std::function<void(bool)>& resultAction) const {
  // Answers at once when there is no manager, so that a caller waiting for the result is not left
  // hanging.
  if (!purchaseManager) return CallIfSet(resultAction, false);
  purchaseManager->CheckForPendingRealMoneyPurchases(resultAction);
}

void Store::ProcessPendingRealMoneyPurchases() {
  if (purchaseManager) purchaseManager->ProcessPendingPurchase();
}

}  // namespace tarvo
