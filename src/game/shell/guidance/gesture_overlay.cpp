/*
 * Places a hand hint on a screen of its own. The static overloads turn a node or a fraction of the
 * display into a pixel position and end in the first one, which opens the screen through
 * `UIManager`. Its callback runs `ShowAndMoveGesture`, which hides every hint before it shows one,
 * so two are not seen together.
 */
#include "game/shell/guidance/gesture_overlay.h"

#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/guidance/screen_space.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<GestureOverlay> REGISTRATION("GestureOverlay");

}  // namespace

void GestureOverlay::ShowGestureAtPosition(GestureType type, Vec2 position, bool unscaledPos,
                                           float rotation) {
  // The callback copies its arguments, so it does not depend on this call's locals.
  UIManager::instance()->ShowScreen<GestureOverlay>(
      ScreenNames::GestureOverlay, {},
      [=](GestureOverlay& overlay) { overlay.ShowAndMoveGesture(type, position, unscaledPos, rotation); });
}

void GestureOverlay::ShowGestureAtPosition(GestureType type, const Node* pivot, const Camera* referenceCamera,
                                           float rotation) {
  const Camera* camera = pivot ? CameraSeeing(*pivot, referenceCamera) : nullptr;
  // Without a pivot or a camera the hint is still shown, at pixel (0, 0).
  if (!camera) return ShowGestureAtPosition(type, Vec2(0), true, rotation);
  // A hand points at the middle of a control, wherever the control's own pivot lies.
  Vec3 point = pivot->Position();
  if (const auto* rect = pivot->Get<RectTransform>()) {
    const auto corners = rect->WorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre even of a turned
    // rectangle.
    point = (corners[0] + corners[2]) / 2.0f;
  }
  ShowGestureAtPosition(type, Vec2(camera->WorldToScreenPoint(point)), true, rotation);
}

void GestureOverlay::ShowGestureAtPosition(GestureType type, float xRatio, float yRatio, float rotation) {
  // On a display of 1920 by 1080, the ratios 0.5 and 0.25 give pixel (960, 270). Clamping keeps
  // the point within the display.
  ShowGestureAtPosition(type, Vec2(Clamp01(xRatio), Clamp01(yRatio)) * Vec2(Display::Size()), true, rotation);
}

void GestureOverlay::Hide() {
  auto* overlay = UIManager::instance()->GetScreen<GestureOverlay>(ScreenNames::GestureOverlay);
  if (!overlay) return;
  overlay->HideGestures();
  overlay->Exit();
}

void GestureOverlay::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("gestureSets", gestureSets);
}

Routine GestureOverlay::Init(ScreenOptions) {
  // Clears hints that the layout left active.
  HideGestures();
  co_await NextFrame();
}

void GestureOverlay::ShowAndMoveGesture(GestureType type, Vec2 position, bool unscaledPos, float rotation) {
  HideGestures();
  const auto found = gestureSets.find(type);
  // A type without a hint leaves them all hidden.
  if (found == gestureSets.end()) return;

  Node& hint = found->second->GetNode();
  hint.SetActive(true);
  // On a display twice as wide and high as the reference resolution the scale is 0.5, so pixel 960
  // becomes 480 canvas units.
  found->second->SetAnchoredPosition(position * (unscaledPos ? ReferenceScale(GetNode()) : 1));
  // Only the turn about z is replaced; the hint keeps its tilt about x and y.
  hint.SetLocalEuler({Vec2(hint.LocalEuler()), rotation});
}

void GestureOverlay::HideGestures() {
  for (const auto& [type, hint] : gestureSets) {
    hint->GetNode().SetActive(false);
  }
}

}  // namespace tarvo
