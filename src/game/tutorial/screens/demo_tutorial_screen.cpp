/*
 * Plays the listed picture dialogs in order: the closing of each one asks for the next index,
 * until an index outside the list exits the screen. With two dialogs, OnStart asks for 0 and the
 * closings for 1 and 2; 2 equals the size, so the screen closes.
 */
#include "game/tutorial/screens/demo_tutorial_screen.h"

#include "game/tutorial/dialogs/visual_dialog_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<DemoTutorialScreen> REGISTRATION("DemoTutorialScreen");

}  // namespace

void DemoTutorialScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Optional("visualDialogIds", visualDialogIds);
  fields.Optional("bgOverlay", bgOverlay);
  fields.Handler("ShowDialog", &DemoTutorialScreen::ShowDialog);
}

Routine DemoTutorialScreen::Init(ScreenOptions) {
  if (bgOverlay) bgOverlay->SetActive(false);
  co_await NextFrame();
}

void DemoTutorialScreen::OnStart() {
  TarvoScreen::OnStart();
  ShowDialog(0);
}

void DemoTutorialScreen::ShowDialog(int index) {
  StartRoutine(ShowDialogRoutine(index));
}

Routine DemoTutorialScreen::ShowDialogRoutine(int index) {
  co_await NextFrame();
  if (!visualDialogIds) co_return;
  if (bgOverlay) bgOverlay->SetActive(false);
  if (index < 0 || index >= std::ssize(*visualDialogIds) || !VisualDialogManager::instance()) {
    Exit();
    co_return;
  }
  VisualDialogManager::instance()->ShowDialog((*visualDialogIds)[index], "", /*showFadeIn=*/false,
                                              WhileAlive(this, [this, index] {
                                                // The overlay covers only the gap between two
                                                // dialogs: it goes on here, and the next
                                                // ShowDialogRoutine turns it off a frame later.
                                                if (bgOverlay) bgOverlay->SetActive(true);
                                                ShowDialog(index + 1);
                                              }));
}

}  // namespace tarvo
