#pragma once

#include "core/progression/shop.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;
class Label;
class ShopPriceTag;
class ShopSceneItem;
class Sprite;
class UIGachaDescriptionComponent;

/// One tile of the shop: a shelf item, the featured character, a chest or the special offer. A tap opens the
/// item's confirmation, or buys it at once from the platform store when it costs real money.
class ShopButton : public Component {
 public:
  static constexpr const char* GACHA_ITEM_TYPE = tarvocore::CatalogItem::GACHA_ITEM_TYPE;
  static constexpr const char* CHARACTER_ITEM_TYPE = tarvocore::CatalogItem::CHARACTER_ITEM_TYPE;

  /// One content slot of the offer tile.
  struct OfferItem {
    std::string GroupId;
    Handle<Node> ItemGroup;
    Handle<Label> ContentLabel;
    Handle<Image> ContentImage;
    std::vector<std::shared_ptr<Sprite>> AdditionalSprites;

    void Describe(Fields& fields);
  };

  void Describe(Fields& fields) override;

  void Configure(const tarvocore::CatalogItemPtr& catalogItem, int index,
                 const tarvocore::GachaDefinition* gachaContent);
  void ConfigureOffer(const tarvocore::CatalogItemPtr& offerCatalogItem);
  void SetOfferVisibility(bool visible);
  /// Taps do nothing until it is configured again.
  void SetAsDisabledOffer();
  void OnShopButtonClick();

  const tarvocore::CatalogItemPtr& ConfiguredCatalogItem() const { return configuredCatalogItem; }
  /// The slot key of each content type of an offer, in order, by the offer tile's rules.
  static std::vector<std::string> SlotKeys(const std::vector<std::string>& contentTypes,
                                           bool showsCharacterChest);
  /// Shows each content of the offer in the first free slot of its kind and hides the slots left over, as
  /// the offer's tile and its panel both do. Answers the rarity of the chest shown, 0 without one.
  static int ShowOfferContents(std::vector<OfferItem>& slots, const tarvocore::CatalogItem& offer,
                               bool showsCharacterChest);

 protected:
  void OnCreate() override;

 private:
  Handle<ShopSceneItem> SceneItem;
  Handle<ShopPriceTag> PriceTag;
  std::vector<OfferItem> OfferItems;
  Handle<Label> ValueMultiplier;
  Handle<Label> OfferName;
  Handle<Label> CharacterOfferName;
  Handle<Image> OfferBackground;
  Handle<Node> OfferEnabledGroup;
  Handle<Node> OfferDisabledGroup;
  Handle<UIGachaDescriptionComponent> OfferCharacterGroup;

  tarvocore::CatalogItemPtr configuredCatalogItem;
  int ConfiguredCatalogItemIndex = 0;
  /// A copy, which outlives the catalogue's reloads.
  std::optional<tarvocore::GachaDefinition> ConfiguredGachaContent;
};

}  // namespace tarvo
