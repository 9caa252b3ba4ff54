/*
 * Builds the carousel's pages from a template and sends a tap to the place its banner names. Each
 * added page is a copy of the template's banner, filled before it joins the swipe display, and its
 * stored link decides the target when it is tapped.
 */
#include "game/home/promo/home_promo_container.h"

#include "engine/os/device.h"
#include "game/backend/game_data.h"
#include "game/home/home_screen.h"
#include "game/home/promo/home_promo_component.h"
#include "game/shell/support/page_link.h"

namespace tarvo {

const RegisterComponent<HomePromoContainer> REGISTRATION("HomePromoContainer");

void HomePromoContainer::Setup(TarvoScreen& parent) {
  SimpleSwipeContainer::Setup(parent);
  AutoSwap = true;
  AutoSwapTime = GameData::Gameplay().MaxPromoSwapTime;
}

bool HomePromoContainer::AddPromo(const tarvocore::PromoEvent& promo, Template& pageTemplate,
                                  std::shared_ptr<Sprite> picture) {
  const auto* original = pageTemplate.Root().Get<HomePromoComponent>();
  // The check comes before the copy is made, so a refused template leaves no page behind.
  if (!original) return false;
  HomePromoComponent& page = Instantiate(*original, &GetNode());
  page.Setup(promo, std::move(picture));
  AddDisplay(page);
  return true;
}

void HomePromoContainer::UpdateTranslations() {
  // Inactive pages are included, or a hidden banner would come back in the old language.
  for (auto* page : GetNode().GetAllInChildren<HomePromoComponent>(Search::IncludeInactive)) {
    page->UpdateTranslations();
  }
}

void HomePromoContainer::OnElementClicked(SimpleSwipeComponent& page) {
  // The cast throws std::bad_cast if the parent is not a HomeScreen.
  auto& home = dynamic_cast<HomeScreen&>(*ParentScreen);
  const std::string link = dynamic_cast<HomePromoComponent&>(page).LinkTarget();
  if (link == HomePromoComponent::LINK_PVE) {
    home.Exposed_OpenWorldTourScreen();
  } else if (link == HomePromoComponent::LINK_PVP) {
    home.Exposed_OpenMultiplayerScreen();
  } else if (link == HomePromoComponent::LINK_SHOP) {
    home.Exposed_OnShopClick();
  } else {
    PageLink::Open("IDS_TARVO_D01_UI_PAGE_NEWS", link);
  }
}

}  // namespace tarvo
