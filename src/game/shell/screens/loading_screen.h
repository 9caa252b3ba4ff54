#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Label;

/// Covers the game while a primary screen is set up, and during log-in.
class LoadingScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  /// Lasts until the screen is next shown.
  void SetMainMessage(std::string message);

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  Handle<Label> mainMessageText;
};

}  // namespace tarvo
