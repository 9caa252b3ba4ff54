#pragma once

#include <optional>

#include "core/progression/title_records.h"
#include "game/shell/widgets/swipe/simple_swipe_component.h"

namespace tarvo {

class Label;
class Sprite;

class HomePromoPagerDot : public SimpleSwipePagerDot {};

/// One banner of the home screen's carousel.
class HomePromoComponent : public SimpleSwipeComponent {
 public:
  static constexpr std::string_view LINK_PVE = "pve";
  static constexpr std::string_view LINK_PVP = "pvp";
  static constexpr std::string_view LINK_SHOP = "shop";

  void Describe(Fields& fields) override;

  using SimpleSwipeComponent::Setup;
  void Setup(const tarvocore::PromoEvent& promo, std::shared_ptr<Sprite> picture);
  void UpdateTranslations();
  /// One of the three links above, or a web address.
  std::string LinkTarget() const { return promoEvent ? promoEvent->Link : ""; }

 private:
  Handle<Image> PromoImage;
  Handle<Label> NameText;
  Handle<Label> TypeText;
  Handle<Label> LabelText;
  std::optional<tarvocore::PromoEvent> promoEvent;
};

}  // namespace tarvo
