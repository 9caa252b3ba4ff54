#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// Plays its picture dialogs one after another and closes after the last.
class DemoTutorialScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  /// Plays the dialogs from that place in the list on.
  void ShowDialog(int index);

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;

 private:
  Routine ShowDialogRoutine(int index);

  std::optional<std::vector<int>> visualDialogIds;
  Handle<Node> bgOverlay;
};

}  // namespace tarvo
