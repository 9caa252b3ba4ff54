#include "game/tutorial/dialogs/visual_dialog_manager.h"

#include "core/data/constants.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<VisualDialogManager> REGISTRATION("VisualDialogManager");

}  // namespace

void VisualDialogManager::VisualDialog::Describe(Fields& fields) {
  fields.Required("Id", Id);
  fields.Optional("StepId", StepId);
  fields.Optional("SequenceId", SequenceId);
  fields.Optional("NextStepId", NextStepId);
  fields.Optional("Value", Value);
  fields.Optional("Action", Action);
}

void VisualDialogManager::PopulateVisualDialogues() {
  VisualDialogs.clear();
  const auto session = PlayFabManager::instance();
  if (!session) return;
  const auto steps = session->GetTitleData<std::vector<VisualDialog>>(
      tarvocore::Constants::VISUAL_DIALOG_LIST_TITLE_DATA_NAME);
  for (const VisualDialog& step : steps.value_or(std::vector<VisualDialog>())) {
    VisualDialogs.insert_or_assign(step.Id, step);
  }
}

const VisualDialogManager::VisualDialog* VisualDialogManager::GetSequence(const std::string& id) const {
  const auto found = VisualDialogs.find(id);
  return found == VisualDialogs.end() ? nullptr : &found->second;
}

}  // namespace tarvo
