#pragma once

#include "game/shell/screens/tarvo_screen.h"
#include "game/tutorial/tutorial_action.h"

namespace tarvo {

class Animator;
class GenericAnimationCallback;
class Label;

/// The popup of a picture dialog: an animated picture from a content package, and a button that closes it.
///
/// Options: the text key of the button, empty for its own; whether the background fades in.
class VisualDialogPopup : public TarvoScreen {
 public:
  static constexpr std::string_view DEFAULT_BUTTON_TEXT = "IDS_TARVO_D01_UI_TUTORIAL_MAINMENU_BTN_BATTLE";

  void Describe(Fields& fields) override;

  /// The package's template of the same name. The button waits for its animation to leave its first state.
  void ShowImage(const std::string& assetBundleName);
  void Close();
  bool LoadingDialog() const { return loadingDialog; }

  /// Runs once, when the popup closes.
  std::function<void()> OnClose;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  void ShowCloseButton(int, int);

  Handle<Node> container;
  Handle<Node> CloseButton;
  Handle<Label> CloseButtonLabel;
  Handle<Node> Background;
  Handle<Animator> BackgroundAnimation;
  Handle<GenericAnimationCallback> imageAnimationCallback;
  Handle<Node> modelInstance;
  bool loadingDialog = false;
  /// Changes with each picture asked for, so that a late one is not shown.
  int pictureRequest = 0;
};

/// A step of a picture dialog: shows the picture of the content package that the value names.
class ShowDialogWithImageTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string tutorialStepValue, Callback onStepCompleted) override;
};

}  // namespace tarvo
