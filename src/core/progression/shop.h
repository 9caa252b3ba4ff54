// The shop's records, which the server fills and the game shows.
#pragma once

#include "base/date_time.h"
#include "core/progression/reward.h"

namespace tarvocore {

/// The currency of what only a platform's store sells.
inline constexpr const char* REAL_MONEY_CURRENCY = "RM";
/// The currency that a development server hands out, to stand in for real money.
inline constexpr const char* FAKE_MONEY_CURRENCY = "US";

inline constexpr const char* PURCHASE_UNAVAILABLE_HEADER =
    "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_PURCHASEUNAVAILABLE";
inline constexpr const char* PURCHASE_UNAVAILABLE_MESSAGE =
    "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PURCHASEUNAVAILABLE";

struct ItemBasicPricing {
  float Price = 0;
  std::string Currency;

  void Describe(tarvo::Fields& fields);
};

/// The price tiers of a card: entry i of the three lists is its purchase number i + 1.
struct RarityBasedPricing {
  std::vector<int> amounts;
  std::vector<int> prices;
  std::vector<std::string> currencies;

  void Describe(tarvo::Fields& fields);
};

/// Something for sale. The price is that of the next purchase.
struct CatalogItem : ItemBasicPricing {
  /// The `IconOrPrefabName` of the two kinds of card.
  static constexpr const char* CHARACTER_ICON_KEY = "character";
  static constexpr const char* SKILL_ICON_KEY = "skill";
  /// The `OfferContentTypes` whose content is a chest. Any other names a currency.
  static constexpr const char* GACHA_ITEM_TYPE = "Gacha";
  static constexpr const char* CHARACTER_ITEM_TYPE = "Character";

  std::string ItemID;
  /// What it holds, and how much of each.
  std::vector<std::string> ContentIDs;
  std::vector<int> Amount;
  /// The platform store's product.
  std::string PurchaseID;
  std::string IconOrPrefabName;
  /// Purchases still possible.
  int Remaining = 0;
  bool IsBadged = false;
  std::string DisplayName;
  std::string Description;
  std::vector<std::string> OfferContentTypes;
  std::string OfferValue;
  tarvo::DateTime StartTime;
  tarvo::DateTime EndTime;
  std::optional<RarityBasedPricing> AdditionalPurchaseConfig;
  /// The promotion that the home screen shows for an offer.
  std::string PromoBanner;
  /// Set by the game.
  bool IsOffer = false;

  bool IsSoldOut() const { return Remaining <= 0; }
  /// What the next `purchaseAmount` purchases after `purchaseCount` cost and give, as far as the tiers go.
  int GetMultiplePurchasePrice(int purchaseAmount, int purchaseCount) const;
  int GetMultiplePurchaseAmount(int purchaseAmount, int purchaseCount) const;

  void Describe(tarvo::Fields& fields);
};

/// The tiles and panels that show an item share it, and see each other's changes.
using CatalogItemPtr = std::shared_ptr<CatalogItem>;
using Catalog = std::vector<CatalogItemPtr>;

/// Null when the catalogue has no such item.
CatalogItemPtr FindCatalogItem(const Catalog& catalog, std::string_view itemId);

/// The result of "getShopContents".
struct StoresData {
  Catalog GoldStore;
  Catalog GemStore;
  Catalog CharacterStore;
  Catalog SkillStore;
  CatalogItemPtr SpecialOffer;
  /// The chests within the offer, by id.
  std::map<std::string, GachaDefinition> OfferGachaContents;
  Catalog GachaStore;
  /// By rarity name: the item of `GachaStore`, and what it may hold.
  std::map<std::string, std::string> RankedGacha;
  std::map<std::string, GachaDefinition> GachaContents;
  Catalog CostumeStore;
  ItemBasicPricing ColorPricing;
  std::vector<std::string> IAPIDs;
  /// The most purchases that a card's buy-several button makes.
  int MultiplePurchaseAmount = 10;
  /// When the cards on sale came, and when they go.
  tarvo::DateTime SkillStoreDate;
  tarvo::DateTime SkillStoreExpirationDate;

  void Describe(tarvo::Fields& fields);
};

/// An entry of the title data "ConversionRates": `Price` buys `Amount`, and of a pack only that much.
struct ConversionRate {
  std::string Currency;
  int Amount = 0;
  int Price = 0;
  std::string PurchaseCurrency;
  bool IsPack = false;

  /// What a player who asks for `wanted` gets, and pays. The price is rounded up.
  int AmountFor(int wanted) const { return IsPack ? Amount : wanted; }
  int PriceFor(int wanted) const;

  void Describe(tarvo::Fields& fields);
};

/// The result of "convertCurrency".
struct ConversionResult {
  Reward AddedCurrencyReward;
  int SpentAmount = 0;
  std::string SpentCurrency;

  void Describe(tarvo::Fields& fields);
};

/// What "makePurchase" granted for an item of the shop, as the game reads its answer.
struct PurchaseItemResult {
  /// At least one list, and none empty. A chest's contents are the first.
  std::vector<std::vector<Reward>> ObtainedItems;
  /// False when the purchase had already been made, so that the rewards are only to be shown.
  bool ApplyObtainedItems = true;
};

}  // namespace tarvocore
