// The blurred still behind an overlay. One frame is drawn with the capture switched on, and blurred on the
// next.
#include "engine/ui/raw_image.h"
#include "game/shell/screens/screen_cameras.h"
#include "game/shell/screens/tarvo_screen.h"
#include "game/shell/transitions/overlay_screen_background.h"

namespace tarvo {
namespace {

/// Null once the cameras are gone.
OverlayScreenBackground* Capture() {
  const auto cameras = ScreenCameras::instance();
  return cameras ? cameras->SnapshotBackground() : nullptr;
}

Camera& UICamera() {
  return *ScreenCameras::instance()->UICamera;
}

}  // namespace

void TarvoScreen::SnapshotToBackgroundImage() {
  if (backgroundImage && Capture()) backgroundImageRenderTexture = DoBackgroundOverlaySnapshot();
}

std::shared_ptr<RenderTexture> TarvoScreen::DoBackgroundOverlaySnapshot() {
  OnBeforeSnapshot();
  OverlayScreenBackground& capture = *Capture();
  // All screens share one texture. While another screen owns it, a new capture would overwrite the
  // still that screen is showing, so this one shows the same still. Ownership goes by screen name,
  // not by instance.
  if (capture.SnapshotScreenOwner != ScreenNames::None && capture.SnapshotScreenOwner != ScreenName) {
    ShowOnBackground(capture.BackgroundRenderTexture());
    return nullptr;
  }
  capture.SnapshotScreenOwner = ScreenName;
  // With the camera off there is nothing new to capture, and the still that is shown is blurred already.
  if (!restoreCameraUI && !captureBackgroundFrame) {
    captureBackgroundFrame = true;
    backgroundFrameFinish = false;
  }
  return capture.BackgroundRenderTexture();
}

void TarvoScreen::LateUpdate() {
  if (!captureBackgroundFrame) return;
  // `backgroundFrameFinish` tells the two passes apart: the first finds it false and switches the
  // capture on, the second finds it true and goes on below.
  if (!backgroundFrameFinish) return BeginCapture();

  EndCapture();
  if (autoCaptureSnapshot) {
    UICamera().SetEnabled(false);
    // Records that this screen switched the camera off, so that `RestoreUICamera` switches it on
    // again.
    restoreCameraUI = true;
  }
  const std::shared_ptr<RenderTexture> still = Capture()->BackgroundRenderTexture();
  // Subscribed before the blur is asked for, so that one which finishes at once is heard as well.
  Capture()->OnSnapshotDone.Subscribe(this, &TarvoScreen::FinishSnapshot);
  Capture()->ApplyShaderToTexture(*still);
}

void TarvoScreen::BeginCapture() {
  if (backgroundImage) backgroundImage->SetEnabled(false);  // It would show an earlier screen's still.
  Capture()->SetEnabled(true);
  backgroundFrameFinish = true;
  if (!showUIOnBackgroundImage) UICamera().CullingMask.Remove(Layers::UI);
}

void TarvoScreen::EndCapture() {
  // A screen may close in the middle of a capture. If `BeginCapture` has not run yet, the camera
  // is unchanged and only the request is withdrawn.
  if (!std::exchange(captureBackgroundFrame, false) || !backgroundFrameFinish) return;
  Capture()->SetEnabled(false);
  if (!showUIOnBackgroundImage) UICamera().CullingMask.Add(Layers::UI);
}

void TarvoScreen::FinishSnapshot() {
  // The event belongs to the shared capture, so staying subscribed would let another screen's blur
  // repaint this background.
  Capture()->OnSnapshotDone.Unsubscribe(this);
  ShowOnBackground(Capture()->BackgroundRenderTexture());
  OnAfterSnapshot();
}

void TarvoScreen::ShowOnBackground(std::shared_ptr<RenderTexture> texture) {
  if (!backgroundImage) return;
  backgroundImage->SetEnabled(true);
  backgroundImage->SetColor(Color::White());
  backgroundImage->SetTexture(std::move(texture));
}

void TarvoScreen::DisableSnapshot() {
  if (!backgroundImage) return;
  backgroundImage->SetTexture(nullptr);
  backgroundImage->SetEnabled(false);
}

void TarvoScreen::ResetSnapshotScreenOwner() {
  OverlayScreenBackground* capture = Capture();
  // Only the owner lets go, so a closing screen does not free a still that another one holds.
  if (capture && capture->SnapshotScreenOwner == ScreenName) capture->SnapshotScreenOwner = ScreenNames::None;
}

void TarvoScreen::RestoreUICamera() {
  if (!Capture()) return;
  EndCapture();
  // `Unload` and `OnDestroy` both come here. Clearing the flag makes the second call do nothing,
  // and a screen that did not switch the camera off does not switch it on.
  if (std::exchange(restoreCameraUI, false)) UICamera().SetEnabled(true);
}

}  // namespace tarvo
