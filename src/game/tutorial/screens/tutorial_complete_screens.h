#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class GenericAnimationCallback;
class Label;

/// The end of the main tutorial: the title plays, its lines come one after another, and then the button
/// that goes on. Meanwhile it asks the server for the player's starter pack.
class TutorialCompleteScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  void EnableButton(int shortNameHash, int tagHash);
  Routine ShowTexts();
  void RequestActivationOfStarterPack();

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  Handle<Animator> TextAnimator;
  Handle<Node> ContinueButton;
  Handle<GenericAnimationCallback> animatorCallback;
  std::vector<Handle<Animator>> TextsToShow;
};

/// Says that a support slot is open. Options: the text keys of its description and of its subtitle.
class TutorialSupportUnlockedPopup : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  Handle<Label> descriptionLabel;
  Handle<Label> subtitleLabel;
};

}  // namespace tarvo
