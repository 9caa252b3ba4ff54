/*
 * Shows one picture at a time in a popup and tells whoever set `OnClose` when it closes. A dialog
 * step reaches it through the action at the end, which asks the popup that is already open for a
 * picture and completes without waiting for the load. `pictureRequest` lets only the latest load
 * through, and `loadingDialog` blocks closing until that load has ended. A picture with an
 * animation callback also keeps the button hidden until the callback fires.
 */
#include "game/tutorial/dialogs/visual_dialog_popup.h"

#include "engine/anim/animator.h"
#include "engine/scene/template.h"
#include "engine/text/label.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/transitions/generic_animation_callback.h"
#include "game/shell/utils/console_log.h"
#include "game/tutorial/dialogs/visual_dialog_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<VisualDialogPopup> REGISTRATION("VisualDialogPopup");

}  // namespace

void VisualDialogPopup::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("container", container);
  fields.Required("CloseButton", CloseButton);
  fields.Optional("CloseButtonLabel", CloseButtonLabel);
  fields.Required("Background", Background);
  fields.Optional("BackgroundAnimation", BackgroundAnimation);
  fields.Handler("Close", &VisualDialogPopup::Close);
}

Routine VisualDialogPopup::Init(ScreenOptions options) {
  imageAnimationCallback = nullptr;
  loadingDialog = false;
  CloseButton->SetActive(true);
  const std::string* given = options.Find<std::string>(0);
  std::string key = given ? *given : std::string();
  const bool fadeIn = options.Count() > 1 && options.GetOr(1, false);
  if (key.empty()) key = DEFAULT_BUTTON_TEXT;

  Background->SetActive(fadeIn);
  if (BackgroundAnimation) BackgroundAnimation->SetEnabled(fadeIn);
  if (CloseButtonLabel) {
    const std::string text = UIManager::TranslateTerm(key);
    // A term that comes back unchanged has no translation, so the label keeps its present text
    // rather than showing a raw key.
    if (text != key) CloseButtonLabel->SetText(text);
  }
  co_await NextFrame();
}

void VisualDialogPopup::ShowImage(const std::string& assetBundleName) {
  loadingDialog = true;
  const int request = ++pictureRequest;
  AssetBundleManager::LoadAssetFromBundleAsync<Template>(
      assetBundleName, assetBundleName,
      WhileAlive(this, [this, request, assetBundleName](const std::shared_ptr<Template>& picture) {
        // After two quick calls `pictureRequest` is 2, so the answer to request 1 stops here and
        // `loadingDialog` stays true until request 2 answers.
        if (request != pictureRequest) return;
        loadingDialog = false;
        if (!picture) {
          // The player can still close the popup; the dialog goes on without its picture.
          ConsoleLog::PrintLine("The picture " + assetBundleName + " could not be loaded",
                                Utils::LogLevel::Warning, "VisualDialogPopup");
          return;
        }
        // The popup may have been hidden during the load; the picture is then dropped, with
        // closing already allowed again.
        if (!GetNode().IsActiveInHierarchy()) return;
        if (modelInstance) modelInstance->Destroy();
        Node& model = Instantiate(*picture, container.Get());
        modelInstance = &model;
        imageAnimationCallback = model.GetInChildren<GenericAnimationCallback>(Search::IncludeInactive);
        // Without a callback nothing would bring the button back, so it is shown at once.
        if (!imageAnimationCallback) {
          CloseButton->SetActive(true);
          return;
        }
        CloseButton->SetActive(false);
        imageAnimationCallback->onStateExit.Subscribe(this, &VisualDialogPopup::ShowCloseButton);
      }));
}

void VisualDialogPopup::ShowCloseButton(int, int) {
  CloseButton->SetActive(true);
}

void VisualDialogPopup::Close() {
  // Both a loaded picture and a failed load clear the flag, so this refusal lasts no longer than
  // the load.
  if (loadingDialog) return;
  UIManager::instance()->HideTooltip("");
  if (VisualDialogManager::instance()) VisualDialogManager::instance()->StopSequence();
  if (modelInstance) modelInstance->Destroy();
  modelInstance = nullptr;
  imageAnimationCallback = nullptr;
  // Leaving first: the step that this closing completes may open the next dialog in this same popup at once,
  // and that showing calls off the exit rather than being closed by it.
  const auto callback = std::exchange(OnClose, {});
  Exit();
  if (callback) callback();
}

Routine ShowDialogWithImageTutorialAction::ExecuteAction(std::string tutorialStepValue,
                                                         Callback onStepCompleted) {
  auto* popup = UIManager::instance()->GetScreen<VisualDialogPopup>(ScreenNames::VisualDialogPopup);
  if (popup && popup->GetNode().IsActiveInHierarchy()) {
    popup->ShowImage(tutorialStepValue);
  } else {
    // Like every step that cannot do its work, this one says so and lets the dialog go on.
    ConsoleLog::PrintLine("No dialog is open for the picture " + tutorialStepValue, Utils::LogLevel::Error,
                          "ShowDialogWithImageTutorialAction");
  }
  co_return onStepCompleted();
}

}  // namespace tarvo
