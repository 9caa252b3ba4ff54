// The shop: showing its shelves, selling from them, and converting currency.

#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "core/progression/store_receipt.h"
#include "server/functions/chests.h"
#include "server/functions/cloud_functions.h"
#include "server/functions/roster.h"
#include "server/shop/shelves.h"

namespace tarvo::functions {
namespace {

using namespace tarvocore;

constexpr int MAX_CONVERSION_AMOUNT = 1'000'000;

constexpr const char* SOLD_OUT = "IDS_TARVO_D01_UI_STORE_REFUSED_SOLD_OUT";
constexpr const char* ALREADY_OWNED = "IDS_TARVO_D01_UI_STORE_REFUSED_OWNED";
constexpr const char* CHARACTER_LOCKED = "IDS_TARVO_D01_UI_STORE_REFUSED_CHARACTER_LOCKED";
constexpr const char* COSTUME_LOCKED = "IDS_TARVO_D01_UI_STORE_REFUSED_COSTUME_LOCKED";
constexpr const char* NOT_ENOUGH_GEMS = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOTENOUGHCURRENCY_GEM";
constexpr const char* NOT_ENOUGH_GOLD = "IDS_TARVO_D01_UI_STORE_REFUSED_GOLD";

/// Why the player cannot have something, as a text key. It is only thrown before anything is stored.
struct Declined {
  const char* Reason;
};

void DeclineUnless(bool holds, const char* reason = PURCHASE_UNAVAILABLE_MESSAGE) {
  if (!holds) throw Declined{reason};
}

/// Answers the sale's result, or its refusal in the form that the game shows in a popup.
Json Attempt(const std::function<Json()>& sale) {
  try {
    return sale();
  } catch (const Declined& declined) {
    return ToJson(PurchaseError{declined.Reason, PURCHASE_UNAVAILABLE_HEADER});
  }
}

/// The last check of a sale, since it is the first to store anything.
void Charge(Player& player, const std::string& currency, int price) {
  DeclineUnless(currency != REAL_MONEY_CURRENCY);
  DeclineUnless(player.TrySpend(currency, price),
                currency == HardCurrencyPlayFabKey ? NOT_ENOUGH_GEMS : NOT_ENOUGH_GOLD);
}

/// One request to buy.
class Sale {
 public:
  explicit Sale(Call& call)
      : call(call),
        itemId(call.Args.Text("ItemID")),
        quantity(call.Args.Between("ProductQuantity", 1, std::numeric_limits<int>::max())),
        colorId(call.Args.Get("ColorID", 0)),
        roster(call.Caller, call.Title),
        shelves(call, roster) {}

  /// Returns a list of rewards for each content of the item.
  std::vector<std::vector<Reward>> Complete() {
    Pay(shelves.Contents());
    for (const Content& content : contents) {
      if (!content.IsChest) roster.Grant(content.Item, call.Now);
    }
    shelves.Save();  // First, for a chest loads and saves the roster itself.

    std::vector<std::vector<Reward>> obtained;
    for (const auto& [item, isChest] : contents)
      obtained.push_back(isChest ? OpenChest(call, call.Title.Chests.at(item.RewardId)) : std::vector{item});
    return obtained;
  }

 private:
  struct Content {
    Reward Item;
    bool IsChest = false;
  };

  /// Finds the item, checks the request against it, charges it and lists its `contents`.
  void Pay(const StoresData& shop) {
    if (itemId.ends_with(Constants::COLOR_REWARD_SUFFIX)) return PayForColor(shop.ColorPricing);
    DeclineUnless(colorId == 0);
    if (const auto costume = FindCatalogItem(shop.CostumeStore, itemId)) return PayForCostume(*costume);
    if (const auto chest = FindCatalogItem(shop.GachaStore, itemId)) return PayForChest(*chest);
    if (const auto card = FindCatalogItem(shop.SkillStore, itemId)) {
      PlayerCharacterSkill& skill =
          roster.Skills.at(Reward::GetCharacterIdFromSkillReward(itemId)).at(itemId);
      return PayForCards(*card, skill.PurchaseCount, skill.SkillRarity);
    }
    if (const auto card = FindCatalogItem(shop.CharacterStore, itemId)) {
      PlayerCharacter& character = roster.Characters.at(itemId);
      return PayForCards(*card, character.PurchaseCount, character.CharacterRarity - 1);
    }
    if (shop.SpecialOffer && shop.SpecialOffer->ItemID == itemId) {
      shelves.MarkOfferBought();
      return PayForBundle(*shop.SpecialOffer);
    }
    for (const Catalog* packs : {&shop.GoldStore, &shop.GemStore}) {
      if (const auto pack = FindCatalogItem(*packs, itemId)) return PayForBundle(*pack);
    }
    throw Declined{PURCHASE_UNAVAILABLE_MESSAGE};
  }

  void PayForCards(const CatalogItem& card, int& purchaseCount, int rarity) {
    // The player was looking at the last rotation's cards and prices.
    DeclineUnless(!shelves.WereRestocked());
    DeclineUnless(quantity <= card.Remaining, SOLD_OUT);
    Charge(call.Caller, card.Currency, card.GetMultiplePurchasePrice(quantity, purchaseCount));
    contents = {{{itemId, card.GetMultiplePurchaseAmount(quantity, purchaseCount), RarityName(rarity)}}};
    purchaseCount += quantity;
  }

  void PayForBundle(const CatalogItem& bundle) {
    DeclineUnless(quantity <= bundle.Remaining, SOLD_OUT);
    Charge(call.Caller, bundle.Currency, static_cast<int>(bundle.Price) * quantity);
    for (std::size_t i = 0; i < bundle.ContentIDs.size(); ++i)
      contents.push_back({{bundle.ContentIDs[i], bundle.Amount[i] * quantity}, IsChestContent(bundle, i)});
  }

  void PayForChest(const CatalogItem& chest) { PayForOne(chest, {{itemId, 1}, true}); }

  void PayForCostume(const CatalogItem& costume) {
    DeclineUnless(!Wearer().OwnsColor(itemId, 0), ALREADY_OWNED);
    PayForOne(costume, {{itemId, 1}});
  }

  void PayForColor(const ItemBasicPricing& pricing) {
    const std::string skinId = Reward::GetSkinIdForColorReward(itemId);
    const Reward color = {skinId + std::string(Constants::COLOR_REWARD_SUFFIX), colorId};
    DeclineUnless(colorId > 0 && call.Title.IsGrantable(color));
    DeclineUnless(Wearer().OwnsColor(skinId, 0), COSTUME_LOCKED);
    DeclineUnless(!Wearer().OwnsColor(skinId, colorId), ALREADY_OWNED);
    PayForOne(pricing, {color});
  }

  void PayForOne(const ItemBasicPricing& pricing, Content content) {
    DeclineUnless(quantity == 1);
    Charge(call.Caller, pricing.Currency, static_cast<int>(pricing.Price));
    contents = {std::move(content)};
  }

  /// The character that the costume or colour is for, which the player must own.
  const PlayerCharacter& Wearer() {
    const auto* character = roster.Rules().FindCharacter(Reward::GetCharacterIdFromSkinOrColorReward(itemId));
    DeclineUnless(character && character->Unlocked(), CHARACTER_LOCKED);
    return *character;
  }

  Call& call;
  const std::string itemId;
  const int quantity;
  const int colorId;
  Roster roster;
  Shelves shelves;
  std::vector<Content> contents;
};

/// The platform store's product for an item that only it sells.
std::optional<std::string> StoreProductFor(Call& call) {
  Roster roster(call.Caller, call.Title);
  const StoresData shop = Shelves(call, roster).Contents();
  std::vector<CatalogItemPtr> items = shop.GemStore;
  items.insert(items.end(), shop.GoldStore.begin(), shop.GoldStore.end());
  if (shop.SpecialOffer) items.push_back(shop.SpecialOffer);
  const auto found = FindCatalogItem(items, call.Args.Text("ItemID"));
  if (!found || found->Currency != REAL_MONEY_CURRENCY || found->PurchaseID.empty()) return std::nullopt;
  return found->PurchaseID;
}

}  // namespace

Json GetShopContents(Call& call) {
  Roster roster(call.Caller, call.Title);
  Shelves shelves(call, roster);
  if (shelves.WereRestocked()) shelves.Save();
  StoresData contents = shelves.Contents();
  if (call.Args.Get("IsTutorial", false)) contents.SpecialOffer = nullptr;
  return ToJson(contents);
}

Json MakePurchase(Call& call) {
  // Paid for and granted only once the store's receipt is redeemed, on a server that accepts that store.
  if (const auto product = StoreProductFor(call)) {
    if (!call.Server.Settings.Development)
      return ToJson(PurchaseError{PURCHASE_UNAVAILABLE_MESSAGE, PURCHASE_UNAVAILABLE_HEADER});
    return ToJson(PurchasePreparation{*product});
  }
  return Attempt([&] { return ToJson(Sale(call).Complete()); });
}

Json ConvertCurrency(Call& call) {
  const auto found = call.Title.ConversionRates.find(call.Args.Text("ConversionId"));
  const int wanted = call.Args.Between("Amount", 1, MAX_CONVERSION_AMOUNT);
  return Attempt([&] {
    DeclineUnless(found != call.Title.ConversionRates.end());
    const ConversionRate& rate = found->second;
    Charge(call.Caller, rate.PurchaseCurrency, rate.PriceFor(wanted));
    call.Caller.Credit(rate.Currency, rate.AmountFor(wanted));
    return ToJson(ConversionResult{
        {rate.Currency, rate.AmountFor(wanted)}, rate.PriceFor(wanted), rate.PurchaseCurrency});
  });
}

}  // namespace tarvo::functions
