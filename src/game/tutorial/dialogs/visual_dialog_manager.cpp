/*
 * Plays dialogs that are chains of steps read from title data. PopulateVisualDialogues fills the
 * table, ShowDialog opens the popup and starts the first step, and RunStep and Advance then pass
 * control from step to step along NextStepId until it is empty. currentStep points into the table,
 * so the table may only be rebuilt once the sequence has been stopped. The run counter goes up
 * whenever a step starts, is replaced or is stopped, and a completion that carries an older number
 * is ignored.
 */
#include "game/tutorial/dialogs/visual_dialog_manager.h"

#include "core/data/constants.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/console_log.h"
#include "game/tutorial/actions/flow_actions.h"
#include "game/tutorial/actions/guidance_actions.h"
#include "game/tutorial/dialogs/visual_dialog_popup.h"

namespace tarvo {
namespace {

const RegisterComponent<VisualDialogManager> REGISTRATION("VisualDialogManager");

// Null for a code that has no action. RunStep then starts nothing, and the step stays current
// until the sequence is stopped or another dialog replaces it.
std::shared_ptr<TutorialAction> MakeAction(int code) {
  switch (static_cast<VisualDialogActions>(code)) {
    case VisualDialogActions::ShowImage:
      return std::make_shared<ShowDialogWithImageTutorialAction>();
    case VisualDialogActions::ShowTooltip:
      return std::make_shared<ShowTooltipTutorialAction>(true);
    case VisualDialogActions::WaitForSeconds:
      return std::make_shared<WaitForSecondsTutorialAction>();
    case VisualDialogActions::WaitForButtonClick:
      return std::make_shared<WaitForButtonClickTutorialAction>();
  }
  return nullptr;
}

}  // namespace

void VisualDialogManager::VisualDialog::Describe(Fields& fields) {
  fields.Required("Id", Id);
  fields.Optional("StepId", StepId);
  fields.Optional("SequenceId", SequenceId);
  fields.Optional("NextStepId", NextStepId);
  fields.Optional("Value", Value);
  fields.Optional("Action", Action);
}

void VisualDialogManager::VisualDialog::CreateAction() {
  action = MakeAction(Action);
}

void VisualDialogManager::PopulateVisualDialogues() {
  // Has to come before the clear, which would leave currentStep pointing at a destroyed entry.
  StopSequence();
  VisualDialogs.clear();
  stepOrder.clear();
  const auto session = PlayFabManager::instance();
  if (!session) return;
  const auto steps = session->GetTitleData<std::vector<VisualDialog>>(
      tarvocore::Constants::VISUAL_DIALOG_LIST_TITLE_DATA_NAME);
  for (VisualDialog step : steps.value_or(std::vector<VisualDialog>())) {
    step.CreateAction();
    // Must look before the insertion below. A repeated id keeps its first place but takes the last
    // contents: ids a, b, a give the order a, b, with a holding the third entry.
    if (!VisualDialogs.contains(step.Id)) stepOrder.push_back(step.Id);
    VisualDialogs.insert_or_assign(step.Id, std::move(step));
  }
}

const VisualDialogManager::VisualDialog* VisualDialogManager::GetSequence(const std::string& id) const {
  const auto found = VisualDialogs.find(id);
  return found == VisualDialogs.end() ? nullptr : &found->second;
}

void VisualDialogManager::ShowDialog(int dialogId, std::string buttonLocKey, bool showFadeIn,
                                     std::function<void()> onDialogCompleted) {
  // SequenceId serves only to find the first step in title data order; the later ones are reached
  // through NextStepId. Every id in stepOrder is a key of the table, so at() finds it.
  const auto first = std::ranges::find_if(
      stepOrder, [&](const std::string& id) { return VisualDialogs.at(id).SequenceId == dialogId; });
  if (first == stepOrder.end()) {
    ConsoleLog::PrintLine(fmt::format("Dialog {} doesn't exist", dialogId), Utils::LogLevel::Error);
    // The caller hears of completion even though nothing was shown, so it is not left waiting.
    if (onDialogCompleted) onDialogCompleted();
    return;
  }
  // The dialog that was showing is replaced; its step is left to end by itself.
  currentStep = nullptr;
  ++run;
  // By its id: the steps may be read again from new title data while the popup is being set up.
  UIManager::instance()->ShowScreen<VisualDialogPopup>(
      ScreenNames::VisualDialogPopup, {std::move(buttonLocKey), showFadeIn},
      WhileAlive(this, [this, firstId = *first, onDialogCompleted](VisualDialogPopup& popup) {
        // Each caller of a dialog that shows in this popup hears of its closing.
        if (onDialogCompleted) {
          popup.OnClose = [before = std::move(popup.OnClose), onDialogCompleted] {
            if (before) before();
            onDialogCompleted();
          };
        }
        const VisualDialog* firstStep = GetSequence(firstId);
        // When a second dialog was requested before the popup was set up, the step that started
        // first is kept.
        if (!currentStep && firstStep) RunStep(*firstStep);
      }));
}

void VisualDialogManager::RunStep(const VisualDialog& step) {
  currentStep = &step;
  // The completion callback carries this number. Say it is 5: if the action completes inside
  // StartRoutine, Advance(5) starts the next step as 6, and the check at the end sees 6 and leaves
  // that step's routine handle in place.
  const int thisRun = ++run;
  stepRoutine = {};
  TutorialAction* action = step.ActionObject();
  if (!action) return;
  const RoutineHandle routine = StartRoutine(
      action->ExecuteAction(step.Value, WhileAlive(this, [this, thisRun] { Advance(thisRun); })));
  // Unless the step completed at once and the next one runs.
  if (run == thisRun) stepRoutine = routine;
}

void VisualDialogManager::Advance(int completedRun) {
  // The late end of a step that was stopped or replaced.
  if (completedRun != run) return;
  // Reached when the last step of a sequence completes a second time, since ending a sequence
  // clears currentStep but leaves the counter alone.
  if (!currentStep) {
    ConsoleLog::PrintLine("There's no sequence running... Cannot advance sequence", Utils::LogLevel::Error,
                          "TutorialScreen");
    return;
  }
  if (currentStep->NextStepId.empty()) {
    currentStep = nullptr;
    return;
  }
  if (const VisualDialog* next = GetSequence(currentStep->NextStepId)) RunStep(*next);
}

void VisualDialogManager::StopSequence() {
  if (!currentStep) return;
  // Stopping the routine is not enough on its own, because an action may have handed its callback
  // to a screen or an event. StopAction lets it withdraw that, and the new run number turns away a
  // completion that still comes later.
  stepRoutine.Stop();
  if (TutorialAction* action = currentStep->ActionObject()) action->StopAction();
  currentStep = nullptr;
  stepRoutine = {};
  ++run;
}

}  // namespace tarvo
