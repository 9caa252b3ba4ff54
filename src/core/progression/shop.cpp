/*
 * Prices purchases and currency conversions, looks up items, and names the keys of the shop's
 * records. Card prices come from tier lists, where the count of purchases already made is the
 * index of the next tier. Currency prices come from a rate instead, which is scaled to the amount
 * asked for unless it is a pack.
 */
#include "core/progression/shop.h"

#include <algorithm>

namespace tarvocore {
namespace {

// Adds up to `count` tiers from index `first`, stopping early at the end of the list. With tiers
// 10, 20, 30 and `first` 1, a count of 2 gives 50, and so does a count of 5. A negative `first`
// uses up part of the count before tier 0.
int SumOfTiers(const std::vector<int>& tiers, int count, int first) {
  int sum = 0;
  for (int tier = std::max(first, 0); tier - first < count && tier < std::ssize(tiers); ++tier)
    sum += tiers[tier];
  return sum;
}

}  // namespace

int CatalogItem::GetMultiplePurchasePrice(int purchaseAmount, int purchaseCount) const {
  // An item without tiers yields 0 here, which does not mean that it is free: its own Price still
  // applies.
  if (!AdditionalPurchaseConfig) return 0;
  return SumOfTiers(AdditionalPurchaseConfig->prices, purchaseAmount, purchaseCount);
}

int CatalogItem::GetMultiplePurchaseAmount(int purchaseAmount, int purchaseCount) const {
  if (!AdditionalPurchaseConfig) return 0;
  return SumOfTiers(AdditionalPurchaseConfig->amounts, purchaseAmount, purchaseCount);
}

// The first match wins. The search reads through each pointer, so the catalogue must hold no null
// entries.
CatalogItemPtr FindCatalogItem(const Catalog& catalog, std::string_view itemId) {
  const auto found = std::ranges::find(catalog, itemId, &CatalogItem::ItemID);
  return found == catalog.end() ? nullptr : *found;
}

int ConversionRate::PriceFor(int wanted) const {
  if (IsPack) return Price;
  // Keeps the division valid when a rate has no Amount.
  const std::int64_t unit = std::max(Amount, 1);
  // Adding unit - 1 rounds up: 25 wanted at 3 for each 10 is (75 + 9) / 10 = 8, not 7. The product
  // is taken in 64 bits since it can exceed an int, and the result is then capped to fit one.
  const std::int64_t price = (std::int64_t{wanted} * Price + unit - 1) / unit;
  return static_cast<int>(std::min<std::int64_t>(price, std::numeric_limits<int>::max()));
}

void ItemBasicPricing::Describe(tarvo::Fields& fields) {
  fields.Optional("Price", Price);
  fields.Optional("Currency", Currency);
}

void RarityBasedPricing::Describe(tarvo::Fields& fields) {
  fields.Optional("amounts", amounts);
  fields.Optional("prices", prices);
  fields.Optional("currencies", currencies);
}

// The base call puts Price and Currency among the item's own keys. IsOffer is left out because the
// game sets it itself.
void CatalogItem::Describe(tarvo::Fields& fields) {
  ItemBasicPricing::Describe(fields);
  fields.Optional("ItemID", ItemID);
  fields.Optional("ContentIDs", ContentIDs);
  fields.Optional("Amount", Amount);
  fields.Optional("PurchaseID", PurchaseID);
  fields.Optional("IconOrPrefabName", IconOrPrefabName);
  fields.Optional("Remaining", Remaining);
  fields.Optional("IsBadged", IsBadged);
  fields.Optional("DisplayName", DisplayName);
  fields.Optional("Description", Description);
  fields.Optional("OfferContentTypes", OfferContentTypes);
  fields.Optional("OfferValue", OfferValue);
  fields.Optional("StartTime", StartTime);
  fields.Optional("EndTime", EndTime);
  fields.Optional("AdditionalPurchaseConfig", AdditionalPurchaseConfig);
  fields.Optional("PromoBanner", PromoBanner);
}

void StoresData::Describe(tarvo::Fields& fields) {
  fields.Optional("GoldStore", GoldStore);
  fields.Optional("GemStore", GemStore);
  fields.Optional("CharacterStore", CharacterStore);
  fields.Optional("SkillStore", SkillStore);
  fields.Optional("SpecialOffer", SpecialOffer);
  fields.Optional("OfferGachaContents", OfferGachaContents);
  fields.Optional("GachaStore", GachaStore);
  fields.Optional("RankedGacha", RankedGacha);
  fields.Optional("GachaContents", GachaContents);
  fields.Optional("CostumeStore", CostumeStore);
  fields.Optional("ColorPricing", ColorPricing);
  fields.Optional("IAPIDs", IAPIDs);
  fields.Optional("MultiplePurchaseAmount", MultiplePurchaseAmount);
  fields.Optional("SkillStoreDate", SkillStoreDate);
  fields.Optional("SkillStoreExpirationDate", SkillStoreExpirationDate);
}

void ConversionRate::Describe(tarvo::Fields& fields) {
  fields.Optional("Currency", Currency);
  fields.Optional("Amount", Amount);
  fields.Optional("Price", Price);
  fields.Optional("PurchaseCurrency", PurchaseCurrency);
  fields.Optional("IsPack", IsPack);
}

void ConversionResult::Describe(tarvo::Fields& fields) {
  fields.Required("AddedCurrencyReward", AddedCurrencyReward);
  fields.Required("SpentAmount", SpentAmount);
  fields.Required("SpentCurrency", SpentCurrency);
}

}  // namespace tarvocore
