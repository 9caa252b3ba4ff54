#include "game/shop/shop_screen.h"

#include "game/shell/screens/ui_manager.h"
#include "game/shop/store.h"

namespace tarvo {

const RegisterComponent<ShopScreen> REGISTRATION("ShopScreen");

Routine ShopScreen::Init(ScreenOptions) {
  const auto store = Store::instance();
  store->Shop = this;
  IsShowingConfirmPopup = false;
  const Answer<> answered;
  store->UpdateShopCatalog(answered, [answered](const auto&...) { answered(); });
  co_await answered;
  OnTabChange(store->InitialCatalog);
}

bool ShopScreen::IsShowingDescription() const {
  return UIManager::instance()->IsShowing(ScreenNames::CharacterDescription);
}

void ShopScreen::OnTabChange(int tab) {
  if (!Store::instance()->Busy()) CurrentCatalogIndex = tab;
}

void ShopScreen::OnDisable() {
  TarvoScreen::OnDisable();
  onCloseShop();
}

}  // namespace tarvo
