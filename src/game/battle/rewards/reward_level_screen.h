#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// A screen in two steps: the reward's text, and after its button the new level's. No options.
class RewardLevelScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  /// Reads the player again and goes on to the second step.
  void Progress();

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  Handle<Node> rewardTextObject;
  Handle<Node> levelUpTextObject;
  Handle<Node> levelUpLevel;
  Handle<Node> toLevelUpButton;
  Handle<Node> navigateAwayButton;
};

}  // namespace tarvo
