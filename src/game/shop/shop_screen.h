#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// The shop's screen, as the store drives it. It is opened through `Store::OpenShop` and takes no options.
class ShopScreen : public TarvoScreen {
 public:
  enum class StoreTab { Cards, Chests, Currency };

  Event<> onCloseShop;
  /// The tab on show; -1 before the first.
  int CurrentCatalogIndex = -1;
  bool IsShowingConfirmPopup = false;

  bool IsShowingDescription() const;
  void OnTabChange(int tab);

 protected:
  Routine Init(ScreenOptions options) override;
  void OnDisable() override;
};

}  // namespace tarvo
