#pragma once

#include "core/progression/shop.h"

namespace tarvo {

class TitleData;

/// "server/Shop": all that is for sale, and at what price.
struct ShopTable {
  /// How long the cards stay, and each of the offers in its turn.
  int RotationHours = 24;
  int OfferHours = 24;
  /// How many skills are on sale at a time.
  int SkillCards = 0;
  int MultiplePurchaseAmount = 1;
  /// By rarity, the commonest first. A skill's tiers start again with each rotation; a character's never do.
  std::vector<tarvocore::RarityBasedPricing> SkillTiers;
  std::vector<tarvocore::RarityBasedPricing> CharacterTiers;
  std::vector<tarvocore::CatalogItem> GoldPacks;
  std::vector<tarvocore::CatalogItem> GemPacks;
  /// By rarity name. An item's id is that of its entry in "server/Chests".
  std::map<std::string, tarvocore::CatalogItem> Chests;
  std::vector<tarvocore::CatalogItem> Offers;
  /// The `ItemID` of the offer that a player who has finished the tutorial gets first, for `OfferHours`
  /// from then; empty for none.
  std::string StarterPack;
  tarvocore::ItemBasicPricing CostumePrice;
  tarvocore::ItemBasicPricing ColorPrice;
  /// Lets the players of a development server make up money and buy with it.
  bool AllowFakePurchases = false;

  /// Throws `std::invalid_argument` for an entry that could not be charged for or granted.
  void Check(const TitleData& title) const;
  void Describe(Fields& fields);
};

/// Whether the item's content at that position is the id of a chest.
bool IsChestContent(const tarvocore::CatalogItem& item, std::size_t position);

}  // namespace tarvo
