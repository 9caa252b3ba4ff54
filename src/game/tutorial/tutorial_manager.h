#pragma once

#include "game/shell/singleton.h"
#include "game/tutorial/mobile_tutorial_manager.h"

namespace tarvo {

/// How the rest of the game reaches the tutorial engine, whose operations it offers as its own. It lives in
/// the boot scene, and the steps run as its routines.
class TutorialManager : public Singleton<TutorialManager>, public MobileTutorialManager {
 public:
  TutorialManager() : MobileTutorialManager(static_cast<Component&>(*this)) {}

  /// A sequence is running, and the main tutorial is not complete. False where there is no manager.
  static bool IsInMainTutorial() {
    return instance() && instance()->IsRunningTutorial() && !instance()->HasCompletedMainTutorial();
  }

  /// Needs the title data and the player's data.
  void Initialize();

  bool TutorialInitialized = false;
};

}  // namespace tarvo
