#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class Image;
class Label;

/// The overlay that greets a character or costume just won: the portrait, the character's name (for a
/// costume, a line that names it as that character's new costume) and one celebration, after which it closes
/// by itself. Option: the id of the character or costume.
class CharacterUnlockScreen : public TarvoScreen {
 public:
  static constexpr std::string_view INIT_ANIMATION_TRIGGER = "Start";

  void Describe(Fields& fields) override;

  /// For a tap that cuts the celebration short.
  void FinishAndClose();
  bool AnimationFinished() const { return animationFinished; }

 protected:
  Routine Init(ScreenOptions options) override;
  void OnUpdate() override;

 private:
  Handle<Image> CharacterImage;
  Handle<Animator> ScreenAnimator;
  Handle<Label> CharacterName;
  bool animationFinished = false;
};

}  // namespace tarvo
