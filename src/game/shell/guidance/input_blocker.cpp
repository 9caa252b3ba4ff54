/*
 * Leaves one rectangle of the screen open to touches by laying four strips around it. `Show` opens
 * the screen through `UIManager`, whose callback measures the mask and sizes the strips in
 * `ShowBlockers`. The strips are measured once per call, so a mask that moves later needs another
 * `Show`.
 */
#include "game/shell/guidance/input_blocker.h"

#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "game/shell/guidance/screen_space.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<InputBlocker> REGISTRATION("InputBlocker");

}  // namespace

void InputBlocker::Show(RectTransform* mask, Camera* camera, bool unscaledPos) {
  // The callback holds handles, not bare pointers: a mask destroyed before it runs then counts as
  // no mask, and the whole screen is blocked.
  UIManager::instance()->ShowScreen<InputBlocker>(
      ScreenNames::InputBlocker, {},
      [mask = Handle<RectTransform>(mask), camera = Handle<Camera>(camera),
       unscaledPos](InputBlocker& blocker) { blocker.ShowBlockers(mask, camera, unscaledPos); });
}

void InputBlocker::Hide() {
  auto* blocker = UIManager::instance()->GetScreen<InputBlocker>(ScreenNames::InputBlocker);
  if (!blocker) return;
  blocker->HideBlockers();
  blocker->Exit();
}

void InputBlocker::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("leftInputBlocker", leftInputBlocker);
  fields.Required("rightInputBlocker", rightInputBlocker);
  fields.Required("topInputBlocker", topInputBlocker);
  fields.Required("bottomInputBlocker", bottomInputBlocker);
}

Routine InputBlocker::Init(ScreenOptions) {
  co_await NextFrame();
}

void InputBlocker::ShowBlockers(const RectTransform* mask, const Camera* camera, bool unscaledPos) {
  const float scale = ReferenceScale(GetNode());
  const Vec2 screen = Vec2(Display::Size()) * scale;
  if (mask) camera = CameraSeeing(mask->GetNode(), camera);
  if (!mask || !camera) {
    leftInputBlocker->GetNode().SetActive(true);
    // With no opening to leave, one strip as wide as the screen is enough.
    leftInputBlocker->SetLength(HORIZONTAL, screen.x);
    return;
  }

  const auto onCanvas = [&](Vec3 corner) {
    return Vec2(camera->WorldToScreenPoint(corner)) * (unscaledPos ? scale : 1);
  };
  const auto [bottomLeft, topLeft, topRight, bottomRight] = mask->WorldCorners();
  SetBlockersActive(true);
  // Each strip reaches from its edge of the screen to the near side of the mask. On a canvas 1000
  // wide with a mask from 300 to 500, the left strip is 300 long and the right one 1000 - 500 =
  // 500.
  leftInputBlocker->SetLength(HORIZONTAL, onCanvas(bottomLeft).x);
  topInputBlocker->SetLength(VERTICAL, screen.y - onCanvas(topLeft).y);
  rightInputBlocker->SetLength(HORIZONTAL, screen.x - onCanvas(topRight).x);
  bottomInputBlocker->SetLength(VERTICAL, onCanvas(bottomRight).y);
  // The strips are shaded, so the top and bottom ones stop where the side ones begin.
  for (RectTransform* strip : {topInputBlocker.Get(), bottomInputBlocker.Get()}) {
    // In the same example the offsets are 300 on the left and 500 - 1000 = -500 on the right,
    // where negative means inwards. The y offsets are read back and kept, so this must follow the
    // `SetLength` calls that set the strips' heights.
    strip->SetOffsets({onCanvas(bottomLeft).x, strip->OffsetMin().y},
                      {onCanvas(topRight).x - screen.x, strip->OffsetMax().y});
  }
}

void InputBlocker::SetBlockersActive(bool active) {
  for (const auto& blocker : {leftInputBlocker, rightInputBlocker, topInputBlocker, bottomInputBlocker}) {
    blocker->GetNode().SetActive(active);
  }
}

}  // namespace tarvo
