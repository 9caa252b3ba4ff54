/*
 * Runs the tutorial steps that hold a sequence back or switch input paths on and off. Each
 * `ExecuteAction` reads its text value and reports the end of the step through `onStepCompleted`.
 * The timer and the two switches reach that call within their own routine, while the button wait
 * hands it to a click event and keeps members that `StopAction` needs to undo its changes.
 */
#include "game/tutorial/actions/flow_actions.h"

#include "base/strings.h"
#include "engine/ui/controls/button.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/widgets/status_hud.h"
#include "game/shell/guidance/tutorial_identifier.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/console_log.h"
#include "game/tutorial/actions/step_values.h"
#include "game/tutorial/tutorial_manager.h"

namespace tarvo {
namespace {

/// A value that is neither word allows, so that a slip in the script never locks the player in.
bool Allows(std::string_view value) {
  return ParseBool(value).value_or(true);
}

}  // namespace

Routine WaitForSecondsTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  // "1.5" waits a second and a half; "abc" becomes 0 and "-2" stays negative, so both complete
  // without waiting.
  const float seconds = ParseFloat(value).value_or(0);
  if (seconds > 0) co_await Seconds(seconds);
  onStepCompleted();
}

Routine WaitForButtonClickTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  const auto parameters = ParseStepValue<TutorialButtonClickParameters>(value);
  // A value that does not parse serves as the key only for the log message, since no target is
  // looked up for it.
  const std::string key = parameters ? parameters->TutorialIdentifier : value;
  const TutorialIdentifier* target = parameters ? TutorialManager::instance()->GetIdentifier(key) : nullptr;
  if (!target) {
    ConsoleLog::PrintLine("Could not find identifier with ID: " + key, Utils::LogLevel::Error,
                          "WaitForButtonClickTutorialAction");
    co_return onStepCompleted();
  }

  button = target->Get<Button>();
  if (!button) co_return;
  // Set before the call below, which reads it; `StopAction` reads it again, so listeners are
  // switched back on only if this step muted them.
  mutesAuthoredListeners = parameters->RemoveOldEvent;
  SetAuthoredListenersEnabled(false);
  button->onClick.Subscribe(this, [this, onStepCompleted] {
    StopAction();  // First: the next step may wait for the same button.
    onStepCompleted();
  });
}

void WaitForButtonClickTutorialAction::StopAction() {
  // Makes a second call do nothing. The button is cleared last because restoring the listeners
  // still goes through it.
  if (!button) return;
  button->onClick.Unsubscribe(this);
  SetAuthoredListenersEnabled(true);
  button = nullptr;
}

void WaitForButtonClickTutorialAction::SetAuthoredListenersEnabled(bool enabled) {
  if (!mutesAuthoredListeners) return;
  for (int index = 0; index < button->onClick.AuthoredCount(); ++index) {
    button->onClick.SetAuthoredEnabled(index, enabled);
  }
}

Routine CheckNumberOfBattlesTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  const auto needed = ParseInt(value);
  // Checked once, with nothing subscribed: for "3", 3 finished battles complete the step, while 2
  // leave it open even if another battle ends later.
  if (needed && PlayFabUserData::instance()->NumberOfPVPBattlesCompleted() >= *needed) onStepCompleted();
  co_return;
}

Routine ToggleStatusHudInteractabilityTutorialAction::ExecuteAction(std::string value,
                                                                    Callback onStepCompleted) {
  if (StatusHud* statusHud = UIManager::instance()->StatusHudInstance()) {
    statusHud->SetTutorialBlocksInteractability(Allows(value));
  }
  co_return onStepCompleted();
}

Routine BlockBackButtonFunctionalityTutorialAction::ExecuteAction(std::string value,
                                                                  Callback onStepCompleted) {
  TutorialManager::instance()->ShouldAllowBackButtonFunctionality = Allows(value);
  co_return onStepCompleted();
}

}  // namespace tarvo
