#pragma once

#include "engine/ui/pointer_event.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// Shows the logos one after another while it is being set up, and closes as soon as it has started.
class SplashScreen : public TarvoScreen, public ClickListener {
 public:
  struct SplashLogo {
    /// Shown from this logo's turn on.
    Handle<Node> Picture;
    float VisibleTime = 1;
    /// A tap skips the logo once it has been shown for longer than this.
    float EnableSkipAfter = 0;

    void Describe(Fields& fields);
  };

  void Describe(Fields& fields) override;
  void OnPointerClick(PointerEvent& pointer) override;
  bool IsComplete() const { return isComplete; }

  /// At the start of each logo.
  Event<> onFullyVisible;
  Event<> onComplete;

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;

 private:
  std::vector<SplashLogo> SplashLogos;
  const SplashLogo* CurrentLogo = nullptr;
  float CurrentElapsedTime = 0;
  bool SkipCurrentLogo = false;
  bool isComplete = false;
};

}  // namespace tarvo
