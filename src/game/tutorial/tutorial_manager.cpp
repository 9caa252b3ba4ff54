#include "game/tutorial/tutorial_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<TutorialManager> REGISTRATION("TutorialManager");

}  // namespace

void TutorialManager::Initialize() {
  MobileTutorialManager::Initialize();
  TutorialInitialized = true;
}

}  // namespace tarvo
