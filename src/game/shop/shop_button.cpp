/*
 * Fills a shop button from a catalogue item or an offer, and starts the purchase when it is
 * pressed. `ConfigureOffer` builds on `Configure`, then turns the offer's content types into keys
 * and shows the slots that match them. The item stored by `Configure` is the one a press buys, so
 * a button without one ignores presses. Real-money items go straight to the store, while the
 * others open the shop's confirmation popup first.
 */
#include "game/shop/shop_button.h"

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/gacha_description.h"
#include "game/shop/shop_assets.h"
#include "game/shop/shop_price_tag.h"
#include "game/shop/shop_scene_manager.h"
#include "game/shop/shop_screen.h"
#include "game/shop/store.h"

namespace tarvo {
namespace {

const RegisterComponent<ShopButton> REGISTRATION("ShopButton");

// Looked up by an offer's `IconOrPrefabName`. A chest whose name is not listed shows its amount
// instead of a rarity.
const std::map<std::string, std::string, std::less<>> GachaPrefabRarityLocalization = {
    {"gacha_mini", "IDS_TARVO_D01_GENERIC_RARITY_COMMON"},
    {"gacha_small", "IDS_TARVO_D01_GENERIC_RARITY_RARE"},
    {"gacha_medium", "IDS_TARVO_D01_GENERIC_RARITY_EPIC"},
    {"gacha_large", "IDS_TARVO_D01_GENERIC_RARITY_LEGENDARY"},
};

bool Contains(const std::vector<std::string>& list, std::string_view value) {
  return std::ranges::find(list, value) != list.end();
}

}  // namespace

void ShopButton::OfferItem::Describe(Fields& fields) {
  fields.Optional("GroupId", GroupId);
  fields.Optional("ItemGroup", ItemGroup);
  fields.Optional("ContentLabel", ContentLabel);
  fields.Optional("ContentImage", ContentImage);
  fields.Optional("AdditionalSprites", AdditionalSprites);
}

// Every field is optional, so one component serves plain items and offers alike; code that uses a
// handle has to test it first.
void ShopButton::Describe(Fields& fields) {
  fields.Optional("SceneItem", SceneItem);
  fields.Optional("PriceTag", PriceTag);
  fields.Optional("OfferItems", OfferItems);
  fields.Optional("ValueMultiplier", ValueMultiplier);
  fields.Optional("OfferName", OfferName);
  fields.Optional("CharacterOfferName", CharacterOfferName);
  fields.Optional("OfferBackground", OfferBackground);
  fields.Optional("OfferEnabledGroup", OfferEnabledGroup);
  fields.Optional("OfferDisabledGroup", OfferDisabledGroup);
  fields.Optional("OfferCharacterGroup", OfferCharacterGroup);
  fields.Handler("OnShopButtonClick", &ShopButton::OnShopButtonClick);
}

void ShopButton::OnCreate() {
  if (auto* button = GetNode().Get<TarvoButton>())
    button->onClick.Subscribe(this, [this] { OnShopButtonClick(); });
}

void ShopButton::Configure(const tarvocore::CatalogItemPtr& catalogItem, int index,
                           const tarvocore::GachaDefinition* gachaContent) {
  configuredCatalogItem = catalogItem;
  ConfiguredCatalogItemIndex = index;
  // Kept as a copy, so the caller's pointer is not needed after this call.
  ConfiguredGachaContent = gachaContent ? std::optional(*gachaContent) : std::nullopt;
  // A null item still replaces the stored one, which stops presses from buying, but the visible
  // parts stay as they were.
  if (!catalogItem) return;
  if (SceneItem) SceneItem->Configure(catalogItem);
  const auto& database = GameData::CharacterDB();
  // Abilities and characters are shown without an amount.
  const bool showAmount =
      !database.ContainsAbility(catalogItem->ItemID) && !database.ContainsCharacter(catalogItem->ItemID);
  if (PriceTag) PriceTag->Configure(*catalogItem, 1, 0, showAmount);
}

// Gives one key for each type, in the same order, so that an index into the keys also fits the
// offer's amounts. For "GD" and a character type with the character chest shown, the keys are "GD"
// plus the character type, and the chest type plus the character type. With "GM" in place of "GD",
// the second key is the character type alone.
std::vector<std::string> ShopButton::SlotKeys(const std::vector<std::string>& types,
                                              bool showsCharacterChest) {
  std::vector<std::string> keys;
  for (const std::string& type : types) {
    if (type == "GD" || type == "GM" || type == GACHA_ITEM_TYPE) {
      keys.push_back(showsCharacterChest ? type + CHARACTER_ITEM_TYPE : type);
    } else if (type == CHARACTER_ITEM_TYPE) {
      keys.push_back(Contains(types, "GM") ? type : std::string(GACHA_ITEM_TYPE) + CHARACTER_ITEM_TYPE);
    } else {
      keys.push_back(GACHA_ITEM_TYPE);
    }
  }
  return keys;
}

// The offer must not be null: unlike `Configure`, this reads it without a test.
void ShopButton::ConfigureOffer(const tarvocore::CatalogItemPtr& offer) {
  Configure(offer, 0, nullptr);
  SetOfferVisibility(true);
  Handle<Label> nameLabel = OfferName;
  if (!offer->OfferContentTypes.empty()) {
    // Hidden first, because the button may still show the character of an earlier offer.
    if (OfferCharacterGroup) OfferCharacterGroup->GetNode().SetActive(false);
    bool showsCharacterChest = false;
    const auto& types = offer->OfferContentTypes;
    if (const auto at = std::ranges::find(types, CHARACTER_ITEM_TYPE); at != types.end()) {
      // Types and content ids are parallel lists: a character type at position 1 belongs to the id
      // at position 1. The ids may be fewer, hence the bounds test.
      const std::size_t position = at - types.begin();
      const auto* chest = position < offer->ContentIDs.size()
                              ? Store::instance()->GetOfferGachaDefinition(offer->ContentIDs[position])
                              : nullptr;
      if (chest && OfferCharacterGroup) {
        OfferCharacterGroup->GetNode().SetActive(true);
        OfferCharacterGroup->Initialize(chest, true);
        // The name moves to the character layout's own label only when that layout is really
        // shown.
        nameLabel = CharacterOfferName;
        showsCharacterChest = true;
      }
    }
    const int rarityIndex = ShowOfferContents(OfferItems, *offer, showsCharacterChest);
    const auto& backgrounds = PuzzleDefinition::Instance()->SkillRarityUIBackgrounds;
    if (OfferBackground && rarityIndex < std::ssize(backgrounds))
      OfferBackground->SetSprite(backgrounds[rarityIndex]);
  }
  if (nameLabel) nameLabel->SetText(UIManager::TranslateTerm(offer->DisplayName));
  if (ValueMultiplier) ValueMultiplier->SetText(offer->OfferValue);
}

// Works on a list of pointers that shrinks as slots are taken, so two contents with the same key
// fill two different slots. What remains at the end is hidden. Returns the index for the offer's
// background, 0 when no chest picture was found.
int ShopButton::ShowOfferContents(std::vector<OfferItem>& slotList, const tarvocore::CatalogItem& offer,
                                  bool showsCharacterChest) {
  std::vector<OfferItem*> slots;
  for (OfferItem& slot : slotList)
    slots.push_back(&slot);
  int rarityIndex = 0;
  const std::vector<std::string> keys = SlotKeys(offer.OfferContentTypes, showsCharacterChest);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto found =
        std::ranges::find_if(slots, [&](const OfferItem* slot) { return slot->GroupId == keys[i]; });
    // A content for which no free slot is left is not shown.
    if (found == slots.end()) continue;
    OfferItem& slot = **found;
    if (slot.ItemGroup) slot.ItemGroup->SetActive(true);
    // The chest type may be just a part of the key, so a chest key with the character type
    // appended counts too.
    const bool isChest = keys[i].find(GACHA_ITEM_TYPE) != std::string::npos;
    const auto rarityTerm = GachaPrefabRarityLocalization.find(offer.IconOrPrefabName);
    if (slot.ContentLabel) {
      slot.ContentLabel->SetText(isChest && rarityTerm != GachaPrefabRarityLocalization.end()
                                     ? UIManager::TranslateTerm(rarityTerm->second)
                                     : (i < offer.Amount.size() ? fmt::format("{}", offer.Amount[i]) : ""));
    }
    if (const int sprite = ShopAssets::FindNamed(slot.AdditionalSprites, offer.IconOrPrefabName);
        sprite >= 0) {
      if (slot.ContentImage) slot.ContentImage->SetSprite(slot.AdditionalSprites[sprite]);
      // The sprite's place doubles as the rarity: a chest picture at index 2 selects background 2.
      // The sprites of a chest slot must therefore stand in the same order as
      // `SkillRarityUIBackgrounds`.
      if (isChest) rarityIndex = sprite;
    }
    // This removes just the pointer; the slot itself stays in the button's list.
    slots.erase(found);
  }
  // The slots left over may still be active from an earlier offer.
  for (OfferItem* slot : slots) {
    if (slot->ItemGroup) slot->ItemGroup->SetActive(false);
  }
  return rarityIndex;
}

void ShopButton::SetOfferVisibility(bool visible) {
  if (OfferEnabledGroup) OfferEnabledGroup->SetActive(visible);
  if (OfferDisabledGroup) OfferDisabledGroup->SetActive(!visible);
}

void ShopButton::SetAsDisabledOffer() {
  SetOfferVisibility(false);
  // Without an item the click handler returns at once, so the disabled offer cannot be bought.
  configuredCatalogItem = nullptr;
}

void ShopButton::OnShopButtonClick() {
  const auto store = Store::instance();
  const auto shop = store->Shop;
  // A press is ignored while a purchase is running, rewards are on show or the popup is open, so a
  // quick second press does not start another purchase.
  if (!configuredCatalogItem || store->Busy() || !shop || shop->ShowingRewards() ||
      shop->IsShowingConfirmPopup)
    return;
  shop->SetPurchaseOriginPosition(GetNode().Position());
  if (configuredCatalogItem->Currency == tarvocore::REAL_MONEY_CURRENCY) {
    if (!store->PurchasingPossible()) return;
    // The display is set to waiting before the store is asked, so an answer that came during that
    // call would not be followed by a late waiting icon.
    shop->SetStatusHudInteractability(false);
    shop->SetWaitingIconState(true);
    return store->RealMoneyPurchaseItem(*configuredCatalogItem, tarvocore::REAL_MONEY_CURRENCY);
  }
  // The popup gets a pointer into this button's own copy, or null when no chest definition was
  // configured.
  shop->OpenConfirmationPopup(configuredCatalogItem, ConfiguredCatalogItemIndex,
                              ConfiguredGachaContent ? &*ConfiguredGachaContent : nullptr);
}

}  // namespace tarvo
