#include "game/tutorial/actions/screen_actions.h"

#include "game/home/narrative/narrative_sequence_screen.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/console_log.h"
#include "game/tutorial/actions/step_values.h"

namespace tarvo {
namespace {

bool IsScreen(std::optional<ScreenNames> name) {
  return name && !EnumName(*name).empty();
}

/// Adds to what the screen does when it closes, for its next closing only.
void CallOnNextClose(TarvoScreen& screen, TutorialAction::Callback callback) {
  screen.OnClosedAction = [&screen, earlier = screen.OnClosedAction, callback] {
    screen.OnClosedAction = earlier;
    if (earlier) earlier();
    callback();
  };
}

}  // namespace

Routine GoToScreenTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  const auto data = ParseStepValue<ScreenData>(value);
  const auto name = data ? data->ScreenName : ParseScreenName(value);
  if (!IsScreen(name)) {
    ConsoleLog::PrintLine("Trying to load a screen that is not in the game: " + value, Utils::LogLevel::Error,
                          "GoToScreenTutorialAction");
    co_return;
  }
  // A lesson that begins on the screen that the last one ended on goes on there, with no loading between.
  UIManager& ui = *UIManager::instance();
  const TarvoScreen* current = ui.CurrentPrimaryScreen();
  if ((!data || data->Options.empty()) && current && current == ui.GetScreen(*name) && ui.IsShowing(*name) &&
      current->IsInteractable()) {
    co_return onStepCompleted();
  }
  ui.ShowScreen(*name, data ? data->ToScreenOptions() : ScreenOptions(),
                [onStepCompleted](TarvoScreen&) { onStepCompleted(); });
}

Routine WaitForScreenTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  const auto name = ParseScreenName(value);
  if (!IsScreen(name)) co_return;
  co_await NextFrame();
  co_await Until([&] {
    const TarvoScreen* screen = UIManager::instance()->GetScreen(*name);
    // A screen that never takes input, such as a chest's reveal, is there once it has started.
    return screen &&
           (screen->IsInteractable() ||
            (screen->NonInteractive() && screen->CurrentState() == TarvoScreen::ScreenState::Update));
  });
  onStepCompleted();
}

Routine ShowPopupTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  const auto data = ParseStepValue<ScreenData>(value);
  if (!data) {
    ConsoleLog::PrintLine("Wrong format on the Data", Utils::LogLevel::Error, "ShowPopupTutorialAction");
    co_return onStepCompleted();
  }
  UIManager::instance()->ShowScreen(
      data->ScreenName, data->ToScreenOptions(),
      [onStepCompleted](TarvoScreen& popup) { CallOnNextClose(popup, onStepCompleted); });
}

Routine WaitForScreenClosedTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  const auto name = ParseScreenName(value);
  if (!name) {
    ConsoleLog::PrintLine(value + " is not the name of a screen", Utils::LogLevel::Error,
                          "WaitForScreenClosedTutorialAction");
    co_return onStepCompleted();
  }
  UIManager& ui = *UIManager::instance();
  TarvoScreen* screen = IsScreen(name) && ui.IsShowing(*name) ? ui.GetScreen(*name) : nullptr;
  if (!screen) {
    // A screen that is not open will not close: waiting for it would hold the player for ever.
    ConsoleLog::PrintLine(value + " is not open, so there is no closing to wait for", Utils::LogLevel::Error,
                          "WaitForScreenClosedTutorialAction");
    co_return onStepCompleted();
  }
  CallOnNextClose(*screen, onStepCompleted);
}

Routine ShowNarrativeSequenceTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  const Answer<> finished;
  UIManager::instance()->ShowScreen<NarrativeSequenceScreen>(
      ScreenNames::NarrativeDelivery, {}, [value, finished](NarrativeSequenceScreen& screen) {
        screen.Initialize(value, [finished] { finished(); });
      });
  // Not from the callback: the screen is still closing then, and the next step may open it again.
  while (!finished.HasArrived())
    co_await EndOfFrame();
  onStepCompleted();
}

void ShowNarrativeSequenceTutorialAction::StopAction() {
  if (TarvoScreen* screen = UIManager::instance()->GetScreen(ScreenNames::NarrativeDelivery)) screen->Exit();
}

Routine ChoosePlayerNameTutorialAction::ExecuteAction(std::string, Callback onStepCompleted) {
  UIManager::instance()->ShowScreen(ScreenNames::Login, {}, [onStepCompleted](TarvoScreen& screen) {
    CallOnNextClose(screen, onStepCompleted);
    if (ShowNamePanel) ShowNamePanel(screen);
  });
  co_return;
}

}  // namespace tarvo
