/*
 * Fills in an item's price tag and runs the countdown of a timed offer. The tag turns an item and
 * a purchase count into one price text, then switches its badges, quantity and price to match,
 * hiding the price when the text is empty. The countdown is independent of the tag: once
 * configured, it compares its end date with the server's clock on each update and calls back when
 * the time has run out.
 */
#include "game/shop/shop_price_tag.h"

#include "engine/localization/localization.h"
#include "engine/text/label.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/shell/network/time_manager.h"
#include "game/shop/store.h"

namespace tarvo {
namespace {

const RegisterComponent<ShopPriceTag> TAG_REGISTRATION("ShopPriceTag");
const RegisterComponent<ShopOfferCountdown> COUNTDOWN_REGISTRATION("ShopOfferCountdown");

constexpr const char* FREE_TERM = "IDS_TARVO_D01_GENERIC_FREE";
constexpr const char* UNAVAILABLE_TERM = "IDS_TARVO_D01_UI_STORE_PRICE_UNAVAILABLE";

void ShowIf(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

bool IsLocked(const tarvocore::CatalogItem& item) {
  PlayFabUserData* player = PlayFabUserData::instance().Get();
  if (const auto* skill = player->GetPlayerSkill(item.ItemID)) return !skill->Unlocked();
  return player->Characters.contains(item.ItemID) && !item.IsSoldOut();
}

}  // namespace

void ShopPriceTag::Describe(Fields& fields) {
  fields.Optional("SaleItemObject", SaleItemObject);
  fields.Optional("SoldOutItemObject", SoldOutItemObject);
  fields.Optional("NewItemObject", NewItemObject);
  fields.Optional("LockObject", LockObject);
  fields.Optional("ItemPriceLabel", ItemPriceLabel);
  fields.Optional("ItemQuantityLabel", ItemQuantityLabel);
}

// Finds the text label below the price node once. Inactive nodes are searched too, since SetPrice
// may have switched the price off.
void ShopPriceTag::InitializeLabel() {
  if (LabelInitialized || !ItemPriceLabel) return;
  LabelInitialized = true;
  ItemPriceLabelStyledText = ItemPriceLabel->GetInChildren<Label>(Search::IncludeInactive);
}

// The cases are tested in order: sold out gives an empty text, real money the platform's price,
// two or more units of a tiered item their combined price, and the rest the single price. A price
// of 0 reads as free.
std::string ShopPriceTag::PriceText(const tarvocore::CatalogItem& item, int purchaseAmount,
                                    int purchaseCount) {
  if (item.IsSoldOut()) return "";
  if (item.Currency == tarvocore::REAL_MONEY_CURRENCY) {
    // Where the platform store could not start, no price would be true.
    const auto store = Store::instance();
    return store->RealMoneyUnavailable() ? Localization::Translate(UNAVAILABLE_TERM)
                                         : store->GetRealMoneyPrice(item);
  }
  if (purchaseAmount >= 2 && item.AdditionalPurchaseConfig) {
    const int price = item.GetMultiplePurchasePrice(purchaseAmount, purchaseCount);
    return price != 0
               ? Store::GetValueWithVirtualCurrencyIcon(static_cast<float>(price), item.Currency, false)
               : Localization::Translate(FREE_TERM);
  }
  if (item.Price == 0) return Localization::Translate(FREE_TERM);
  return Store::GetValueWithVirtualCurrencyIcon(item.Price, item.Currency, false);
}

void ShopPriceTag::Configure(const tarvocore::CatalogItem& item, int purchaseAmount, int purchaseCount,
                             bool showAmount) {
  // Logged on each call, so configuring a tag again counts as another impression.
  TarvoEvent::instance()->LogImpression(item.DisplayName, item.ItemID, "Shop");
  // Repeated here so that the tag can be configured before OnCreate has run.
  InitializeLabel();
  ShowIf(SaleItemObject, item.IsOffer);
  ShowIf(SoldOutItemObject, item.IsSoldOut());
  ShowIf(NewItemObject, false);
  ShowIf(LockObject, IsLocked(item));
  SetPrice(PriceText(item, purchaseAmount, purchaseCount));
  if (ItemQuantityLabel) {
    // An amount of 50 shows as "+50"; without an amount the old text is cleared.
    const bool shows = showAmount && !item.Amount.empty();
    ItemQuantityLabel->SetText(shows ? fmt::format("+{}", item.Amount.front()) : "");
  }
  GetNode().SetActive(true);
}

void ShopPriceTag::SetPrice(const std::string& price) {
  if (!ItemPriceLabel) return;
  ItemPriceLabel->SetActive(!price.empty());
  if (ItemPriceLabelStyledText) ItemPriceLabelStyledText->SetText(price);
}

void ShopOfferCountdown::Describe(Fields& fields) {
  fields.Optional("LabelTimer", LabelTimer);
}

void ShopOfferCountdown::OnCreate() {
  if (!LabelTimer) LabelTimer = GetNode().Get<Label>();
}

// Starting again while a countdown runs replaces both its end and its callback.
void ShopOfferCountdown::Configure(DateTime endDate, std::function<void()> onTimerExpired) {
  if (endDate == DateTime::MinValue()) return;
  EndDate = endDate;
  OnTimerExpired = std::move(onTimerExpired);
  isRunning = true;
}

std::string ShopOfferCountdown::Format(TimeSpan remaining) {
  // Fractions are cut and negative spans become zero. For 93784 seconds, the days are 1, the hours
  // 26 % 24 = 2, the minutes 1563 % 60 = 3 and the seconds 4. Days do not wrap, so a hundred days
  // take three digits.
  const auto seconds = std::max<std::int64_t>(0, static_cast<std::int64_t>(TotalSeconds(remaining)));
  return fmt::format("{:02}:{:02}:{:02}:{:02}", seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60,
                     seconds % 60);
}

void ShopOfferCountdown::Update() {
  if (!isRunning) return;
  const TimeSpan remaining = EndDate - TimeManager::instance()->ServerUtcNow();
  if (remaining > TimeSpan()) {
    if (LabelTimer) LabelTimer->SetText(Format(remaining));
    return;
  }
  if (LabelTimer) LabelTimer->SetText(Format(TimeSpan()));
  // Stopped, and the callback moved out, before the call: the callback may then configure a new
  // countdown without having it overwritten here.
  isRunning = false;
  if (auto expired = std::exchange(OnTimerExpired, {})) expired();
}

}  // namespace tarvo
