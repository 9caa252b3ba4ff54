/*
 * Starts the tutorial engine, with a reset of the step flags before its own start-up and a flag
 * raised once that returns, and answers for its current step.
 */
#include "game/tutorial/tutorial_manager.h"

#include "game/tutorial/dialogs/visual_dialog_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<TutorialManager> REGISTRATION("TutorialManager");

}  // namespace

void TutorialManager::Initialize() {
  ResetStepFlags();
  MobileTutorialManager::Initialize();
  TutorialInitialized = true;
}

void TutorialManager::PopulateVisualDialogues() {
  if (const auto dialogs = VisualDialogManager::instance()) dialogs->PopulateVisualDialogues();
}

int TutorialManager::CurrentMainTutorialSequence() const {
  const Tutorial* step = GetCurrentMainTutorialStep();
  // -1 means that no main tutorial step is current.
  return step ? step->TutorialSequence : -1;
}

}  // namespace tarvo
