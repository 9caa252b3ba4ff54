#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// Counts the players in, and closes when its animation has played. The battle starts with its closing.
class MatchStartScreen : public TarvoScreen {
 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
};

}  // namespace tarvo
