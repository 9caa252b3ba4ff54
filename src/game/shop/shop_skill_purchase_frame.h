#pragma once

#include "core/progression/shop.h"
#include "engine/localization/localization.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class CharacterProgressBar;
class Label;
class ParticleSystem;
class ParticlesByRarity;
class ShopPriceTag;
class SkillFrame;

/// Sells the cards of one skill in the confirmation panel: its card and fragment bar, a button for one
/// purchase and, once the skill is unlocked, one for several, and the effect when bought cards arrive.
class ShopSkillPurchaseFrame : public Component, public ParameterProvider {
 public:
  void Describe(Fields& fields) override;

  void Configure(const tarvocore::CatalogItemPtr& skillCatalogItem, std::function<void(int)> onPurchaseClick);
  /// False for the button for one, true for the one for several.
  void Exposed_BuySkill(bool multiple);
  void RefreshButtonInteractability(bool activate);
  /// Before the fragments are added, so that the bar grows from the old count.
  void PlayBuyEffect(int addedFragments);
  std::optional<std::string> GetParameterValue(const std::string& paramName) override;

  int MultiplePurchaseAmount() const { return multiplePurchaseAmount; }

 private:
  void Exposed_BuyOne() { Exposed_BuySkill(false); }
  void Exposed_BuyMultiple() { Exposed_BuySkill(true); }

  Handle<SkillFrame> InfoSkillFrame;
  Handle<CharacterProgressBar> FragmentBar;
  Handle<ShopPriceTag> ButtonBuyOne;
  Handle<ShopPriceTag> ButtonBuyMultiple;
  Handle<Label> RemainingFragmentLabel;
  Handle<Label> MultiBuyLabel;
  Handle<Label> RarityLabel;
  std::vector<Handle<ParticlesByRarity>> RarityBuyVFX;
  Handle<ParticleSystem> ProgressBarRarity;

  std::function<void(int)> OnPurchaseClick;
  int multiplePurchaseAmount = 1;
  tarvocore::CatalogItemPtr ConfiguredCatalogItem;
  int PrevSkillLevel = -1;
  std::string PrevSkillId;
};

}  // namespace tarvo
