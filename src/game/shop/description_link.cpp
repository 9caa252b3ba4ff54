/*
 * Asks the shared loadout widget to show a character's description and whether one is showing;
 * without a widget, both answers are false.
 */
#include "game/shop/description_link.h"

#include "game/characters/loadout/loadout_widget.h"

namespace tarvo {

bool ShopDescriptions::Open(const std::string& characterId) {
  LoadoutWidget* widget = LoadoutWidget::Instance();
  if (!widget || !widget->CanOpenDescription()) return false;
  widget->ShowDescription(nullptr, characterId);
  return true;
}

bool ShopDescriptions::IsShowing() {
  const LoadoutWidget* widget = LoadoutWidget::Instance();
  return widget && widget->IsShowingDescriptionScreen();
}

}  // namespace tarvo
