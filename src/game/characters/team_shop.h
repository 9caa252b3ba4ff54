#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/progression/backend_error.h"
#include "core/progression/shop.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// The shop as the team's screens ask it: to open it, whether it is open or busy, and the prices and
/// purchases of the looks that the description sells. The store in the boot scene (`Store`, in the shop's
/// folder) is the one that fills it in. Main thread only.
class TeamShop : public Singleton<TeamShop> {
 public:
  using PurchaseItemResult = tarvocore::PurchaseItemResult;
  using PurchaseError = tarvocore::PurchaseError;
  using DeferredCallback = std::function<void(int purchaseAmount)>;

  /// Every purchase that the shop sends ends in one of these two, whichever screen asked for it.
  Event<const PurchaseItemResult&> OnPurchaseSucessful;
  Event<const PurchaseError&> OnPurchaseFailed;

  virtual void OpenShop(int catalognumber) = 0;
  /// The shop screen is open. It sets the loadout widget up as its own, hidden and not to be edited, and a
  /// description closed over it leaves the widget so.
  virtual bool IsShopOpen() const = 0;
  /// While it is, the shop's controls ignore input and purchases are dropped.
  virtual bool Busy() const = 0;

  virtual std::optional<tarvocore::ItemBasicPricing> GetCostumePricing(std::string_view costumeId) const = 0;
  virtual std::optional<tarvocore::ItemBasicPricing> GetColorPricing() const = 0;
  /// A price as markup, with its currency's icon and, if asked, coloured by whether the player can pay it.
  virtual std::string PriceText(float value, std::string_view currencyCode,
                                bool setColorIfNotEnoughAvailable) const = 0;

  /// Ends in one of the two events above. Without `instantBuy` the request waits a moment, so that further
  /// taps on the item can join it, and `onDeferred` is called at once.
  virtual void PurchaseItem(const std::string& itemId, const std::string& currency, int price, int colorId,
                            bool instantBuy, const DeferredCallback& onDeferred) = 0;
};

}  // namespace tarvo
