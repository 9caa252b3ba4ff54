#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// The hub that the player reaches after start-up and after leaving a mode.
class HomeScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  void Exposed_OpenWorldTourScreen();

 protected:
  Routine Init(ScreenOptions options) override;
};

}  // namespace tarvo
