#include "game/shop/description_link.h"

#include "base/log.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {

// The loadout widget, which shows the description screen, is not part of the game yet: until it is, the
// shop has no description to open, and its taps on characters change nothing.
bool ShopDescriptions::Open(const std::string& characterId) {
  Log::Info("The shop has no description to show for {}", characterId);
  return false;
}

bool ShopDescriptions::IsShowing() {
  return UIManager::instance()->IsShowing(ScreenNames::CharacterDescription);
}

}  // namespace tarvo
