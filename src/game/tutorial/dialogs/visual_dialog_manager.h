#pragma once

#include <map>
#include <string>

#include "base/fields.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// The steps of the picture dialogs, as the title data "VisualDialog" lists them. It lives in the boot scene
/// and is filled again once the start-up download is done.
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
  };

  /// Empties the table and, when the title data has the list, takes every step under its `Id`.
  void PopulateVisualDialogues();
  /// Null for an id that no step has.
  const VisualDialog* GetSequence(const std::string& id) const;

 private:
  std::map<std::string, VisualDialog> VisualDialogs;
};

}  // namespace tarvo
