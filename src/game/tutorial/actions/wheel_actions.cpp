/*
 * Tutorial steps around the prize wheel and the shop's purchase panel. Two of them set something
 * and complete at once; the other three hang a callback on the wheel screen or the tutorial
 * manager and complete from it. The waiting steps begin with their own StopAction, so a callback
 * left from an earlier run is taken off before a new one is set. Where there is nothing to wait
 * for, such as no wheel screen, they complete immediately so that the lesson goes on.
 */
#include "game/tutorial/actions/wheel_actions.h"

#include "base/strings.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/console_log.h"
#include "game/shop/wheel/fortune_wheel_client.h"
#include "game/shop/wheel/fortune_wheel_screen.h"
#include "game/tutorial/actions/step_values.h"
#include "game/tutorial/tutorial_manager.h"

namespace tarvo {
namespace {

using WheelState = FortuneWheelClient::State;

FortuneWheelScreen* OpenWheel() {
  return UIManager::instance()->GetScreen<FortuneWheelScreen>(ScreenNames::FortuneWheel);
}

/// By its exact name, or by its number.
std::optional<WheelState> ReadWheelState(std::string_view value) {
  // Tested before the number and the names, so a step without a value waits for None rather than
  // failing.
  if (value.empty()) return WheelState::None;
  if (const auto number = ParseInt(value)) {
    // Only numbers that belong to a named state pass; any other gives nothing, which the caller
    // logs.
    if (!EnumName(static_cast<WheelState>(*number)).empty()) return static_cast<WheelState>(*number);
    return std::nullopt;
  }
  for (const EnumEntry& entry : EnumEntries<WheelState>()) {
    if (entry.name == value) return static_cast<WheelState>(entry.value);
  }
  return std::nullopt;
}

}  // namespace

Routine SetNextFortuneWheelTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  TutorialManager::instance()->SetNextFortuneWheel(value);
  co_return onStepCompleted();
}

Routine FortuneWheelStateChangeTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  StopAction();
  const std::optional<WheelState> wanted = ReadWheelState(value);
  if (!wanted) LogStepError("FortuneWheelStateChangeTutorialAction", value + " is no state of the wheel");
  // A value that could not be read leaves the screen null as well, so both failures complete the
  // step through the next line and wanted is set whenever the subscription is made.
  screen = wanted ? OpenWheel() : nullptr;
  if (!screen) co_return onStepCompleted();
  // The state that the wheel is in already is not reported again: this waits for the next entry into it.
  screen->onFortuneWheelStateChanged.Subscribe(this, [this, wanted, onStepCompleted](WheelState state) {
    if (state != *wanted) return;
    StopAction();
    onStepCompleted();
  });
}

void FortuneWheelStateChangeTutorialAction::StopAction() {
  // The handle is kept here; the next ExecuteAction replaces it.
  if (screen) screen->onFortuneWheelStateChanged.Unsubscribe(this);
}

Routine WaitForFortuneWheelFinishedTutorialAction::ExecuteAction(std::string, Callback onStepCompleted) {
  StopAction();
  screen = OpenWheel();
  if (!screen) co_return onStepCompleted();
  screen->onLeavingScreen =
      WhileAlive(this, [onStepCompleted](WaitForFortuneWheelFinishedTutorialAction* action) {
        action->StopAction();
        onStepCompleted();
      });
}

// Once this is off, the end of a later visit closes the screen as usual.
void WaitForFortuneWheelFinishedTutorialAction::StopAction() {
  // Forgetting the screen makes a repeated call do nothing, so it cannot clear a handler that was
  // set on the screen after this step ended.
  if (screen) screen->onLeavingScreen = nullptr;
  screen = nullptr;
}

Routine SetFortuneWheelInteractableTutorialAction::ExecuteAction(std::string value,
                                                                 Callback onStepCompleted) {
  const std::optional<bool> allows = ParseBool(value);
  if (!allows) {
    LogStepError("SetFortuneWheelInteractableTutorialAction", "\"" + value + "\" is neither true nor false");
  }
  // A wheel is looked up only when the value was read, which is what makes the dereference of
  // allows below valid. An unreadable value or a missing wheel leaves the lever as it was, and the
  // step completes all the same.
  const FortuneWheelScreen* wheel = allows ? OpenWheel() : nullptr;
  if (wheel && wheel->FortuneWheelClientRef) wheel->FortuneWheelClientRef->allowSpin = *allows;
  co_return onStepCompleted();
}

Routine WaitForShopConfirmationReadyTutorialAction::ExecuteAction(std::string, Callback onStepCompleted) {
  StopAction();
  TutorialManager& tutorial = *TutorialManager::instance();
  // The panel tells only a player who is still in the main tutorial.
  if (tutorial.HasCompletedMainTutorial()) {
    ConsoleLog::PrintLine("The purchase panel is not awaited after the main tutorial",
                          Utils::LogLevel::Information, "WaitForShopConfirmationReadyTutorialAction");
    // Waiting here would hold the player, as the signal is not sent any more.
    co_return onStepCompleted();
  }
  tutorial.OnShopConfirmationReady.Subscribe(this, [this, onStepCompleted] {
    StopAction();
    onStepCompleted();
  });
}

void WaitForShopConfirmationReadyTutorialAction::StopAction() {
  TutorialManager::instance()->OnShopConfirmationReady.Unsubscribe(this);
}

}  // namespace tarvo
