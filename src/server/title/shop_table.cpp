/*
 * Describes the members of the shop table and refuses entries that could not be charged for or
 * granted. ShopTable::Check stops at the first fault, which Require throws with the place that
 * caused it. It looks ids up in the title data it is given, so the chests, characters and skin
 * colours there must be loaded before it runs. Check writes to neither the table nor the title
 * data.
 */
#include "server/title/shop_table.h"

#include <algorithm>
#include <cmath>

#include "core/progression/backend_keys.h"
#include "server/title/title_data.h"

namespace tarvo {
namespace {

using namespace tarvocore;

/// Keeps every total within an int.
constexpr int MAX_FIGURE = 1'000'000;

// A price in one of CURRENCY_CODES must be whole, while real money may have a fraction: 2.5 passes
// in REAL_MONEY_CURRENCY and fails in the others. A price of 0 passes in both.
void CheckPrice(const ItemBasicPricing& pricing, std::string_view place) {
  const bool isWhole = pricing.Price == std::floor(pricing.Price);
  const bool isVirtual = std::ranges::count(CURRENCY_CODES, pricing.Currency) > 0 && isWhole;
  Require((isVirtual || pricing.Currency == REAL_MONEY_CURRENCY) && pricing.Price >= 0 &&
              pricing.Price <= MAX_FIGURE,
          place, "needs a price in a currency");
}

void CheckTiers(const std::vector<RarityBasedPricing>& byRarity, std::string_view place) {
  Require(byRarity.size() == Reward::RewardRarity.size(), place, "needs an entry for each rarity");
  for (const auto& [amounts, prices, currencies] : byRarity) {
    // The loop below indexes prices and currencies by the position in amounts, so the three
    // lengths must agree first.
    Require(!amounts.empty() && prices.size() == amounts.size() && currencies.size() == amounts.size(), place,
            "needs amounts, prices and currencies of one length");
    for (std::size_t tier = 0; tier < amounts.size(); ++tier) {
      CheckPrice({static_cast<float>(prices[tier]), currencies[tier]}, place);
      // Several tiers that are bought at once have one price.
      Require(amounts[tier] > 0 && currencies[tier] == currencies.front(), place,
              "needs positive amounts, and one currency for each rarity");
    }
  }
}

void CheckContents(const CatalogItem& item, const TitleData& title) {
  Require(!item.ContentIDs.empty() && item.Amount.size() == item.ContentIDs.size(), item.ItemID,
          "needs contents, and an amount of each");
  for (std::size_t i = 0; i < item.ContentIDs.size(); ++i) {
    const Reward content = {item.ContentIDs[i], item.Amount[i]};
    // A chest is sold singly, so an amount of 2 is refused. For other contents IsGrantable sets no
    // general upper limit, so MAX_FIGURE is applied here.
    const bool isValid = IsChestContent(item, i)
                             ? title.Chests.contains(content.RewardId) && content.Amount == 1
                             : title.IsGrantable(content) && content.Amount <= MAX_FIGURE;
    Require(isValid, item.ItemID, content.RewardId + " cannot be granted");
  }
}

}  // namespace

bool IsChestContent(const CatalogItem& item, std::size_t position) {
  // OfferContentTypes may be shorter than ContentIDs. With one type and two contents, position 1
  // has no type and is treated as an ordinary reward.
  if (position >= item.OfferContentTypes.size()) return false;
  const std::string& type = item.OfferContentTypes[position];
  return type == CatalogItem::GACHA_ITEM_TYPE || type == CatalogItem::CHARACTER_ITEM_TYPE;
}

void ShopTable::Check(const TitleData& title) const {
  Require(RotationHours > 0 && OfferHours > 0 && SkillCards >= 0 && MultiplePurchaseAmount > 0,
          "the hours and counts", "must be positive");
  CheckTiers(SkillTiers, "SkillTiers");
  CheckTiers(CharacterTiers, "CharacterTiers");
  CheckPrice(CostumePrice, "CostumePrice");
  CheckPrice(ColorPrice, "ColorPrice");

  // One set serves packs, offers and chests, so an id in GoldPacks cannot come back in Offers or
  // Chests.
  std::set<std::string> ids;
  const auto checkItem = [&](const CatalogItem& item) {
    Require(ids.insert(item.ItemID).second, item.ItemID, "is listed twice");
    CheckPrice(item, item.ItemID);
  };
  for (const auto* items : {&GoldPacks, &GemPacks, &Offers}) {
    for (const CatalogItem& item : *items) {
      checkItem(item);
      CheckContents(item, title);
    }
  }
  // The starter pack needs no check of its own price and contents, since it has to be one of the
  // Offers checked above.
  Require(StarterPack.empty() || std::ranges::find(Offers, StarterPack, &CatalogItem::ItemID) != Offers.end(),
          StarterPack, "the starter pack is not among the Offers");
  for (const auto& [rarity, chest] : Chests) {
    // A chest skips CheckContents: its id leads to a definition whose slots TitleData::LoadChests
    // has checked.
    checkItem(chest);
    Require(title.Chests.contains(chest.ItemID), chest.ItemID, "is not in server/Chests");
  }
}

void ShopTable::Describe(Fields& fields) {
  fields.Required("RotationHours", RotationHours);
  fields.Required("OfferHours", OfferHours);
  fields.Required("SkillCards", SkillCards);
  fields.Required("MultiplePurchaseAmount", MultiplePurchaseAmount);
  fields.Required("SkillTiers", SkillTiers);
  fields.Required("CharacterTiers", CharacterTiers);
  fields.Required("GoldPacks", GoldPacks);
  fields.Required("GemPacks", GemPacks);
  fields.Required("Chests", Chests);
  fields.Required("Offers", Offers);
  fields.Required("CostumePrice", CostumePrice);
  fields.Required("ColorPrice", ColorPrice);
  fields.Optional("AllowFakePurchases", AllowFakePurchases);
  fields.Optional("StarterPack", StarterPack);
}

}  // namespace tarvo
