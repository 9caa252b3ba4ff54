#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// The bar at the top of the menus, as the screen stack knows it: `UIManager` makes it from its template and
/// moves it into each screen that becomes active, which says whether it shows and takes input. The bar itself
/// is the battle's `StatusHud`, which the menus above use as a whole.
class ScreenStatusBar : public Component {
 public:
  virtual void Show(bool show, bool interactable) = 0;
};

}  // namespace tarvo
