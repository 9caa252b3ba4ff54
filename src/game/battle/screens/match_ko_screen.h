#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class GenericAnimationCallback;

/// Announces the knock-out, and closes when its animation has played. The end of the match waits for that.
class MatchKOScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  Routine Init(ScreenOptions options) override;

 private:
  void AnimationExit(int /*state*/, int /*tag*/) { Exit(); }

  Handle<GenericAnimationCallback> koAnimation;
};

}  // namespace tarvo
