#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// Lets a button open a screen with no code.
class NavigateComponent : public Component {
 public:
  void Describe(Fields& fields) override;

  void GotoScreen();

  ScreenNames ScreenName = ScreenNames::None;
  Handle<TarvoScreen> CustomScreen;  ///< A template, which wins over the name.
};

}  // namespace tarvo
