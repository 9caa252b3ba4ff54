#pragma once

#include "core/progression/title_records.h"
#include "game/shell/widgets/swipe/simple_swipe_container.h"

namespace tarvo {

class Sprite;

/// The home screen's carousel of promotions. It turns by itself, and a tap follows the banner's link.
class HomePromoContainer : public SimpleSwipeContainer {
 public:
  /// `parent` is the home screen.
  void Setup(TarvoScreen& parent) override;
  /// False when the template is no banner.
  bool AddPromo(const tarvocore::PromoEvent& promo, Template& pageTemplate, std::shared_ptr<Sprite> picture);
  void UpdateTranslations();

 protected:
  void OnElementClicked(SimpleSwipeComponent& page) override;
};

}  // namespace tarvo
