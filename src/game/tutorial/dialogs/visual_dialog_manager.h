#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/fields.h"
#include "game/shell/singleton.h"
#include "game/tutorial/tutorial_action.h"

namespace tarvo {

/// What a step of a picture dialog does.
enum class VisualDialogActions { ShowImage, ShowTooltip, WaitForSeconds, WaitForButtonClick };

/// The picture dialogs, as the title data "VisualDialog" lists their steps, and the one that is showing. It
/// lives in the boot scene and is filled again once the start-up download is done.
class VisualDialogManager : public Singleton<VisualDialogManager> {
 public:
  /// One step of a dialog. The steps of one dialog share its `SequenceId` and are chained by `NextStepId`.
  struct VisualDialog {
    std::string Id;
    int StepId = 0;
    int SequenceId = 0;
    /// Empty on the dialog's last step.
    std::string NextStepId;
    std::string Value;
    int Action = 0;

    void Describe(Fields& fields);
    /// Null for a code that has no action: the dialog then rests on this step.
    TutorialAction* ActionObject() const { return action.get(); }
    void CreateAction();

   private:
    std::shared_ptr<TutorialAction> action;
  };

  /// Empties the table and, when the title data has the list, takes every step under its `Id`.
  void PopulateVisualDialogues();
  /// Null for an id that no step has.
  const VisualDialog* GetSequence(const std::string& id) const;

  /// Opens the popup and runs the dialog's steps. `onDialogCompleted` runs when the popup closes, or at once
  /// when there is no such dialog. An empty text key leaves the popup's own on its button.
  void ShowDialog(int dialogId, std::string buttonLocKey, bool showFadeIn,
                  std::function<void()> onDialogCompleted);
  void StopSequence();
  const VisualDialog* CurrentStep() const { return currentStep; }

 private:
  void RunStep(const VisualDialog& step);
  void Advance(int run);

  std::map<std::string, VisualDialog> VisualDialogs;
  /// In the order of the title data, to find a dialog's first step.
  std::vector<std::string> stepOrder;
  const VisualDialog* currentStep = nullptr;
  RoutineHandle stepRoutine;
  /// Changes with every step that runs, so that a late completion of an earlier one is ignored.
  int run = 0;
};

}  // namespace tarvo
