/*
 * Helpers with no state, by which the guidance screens find a camera and convert pixels.
 */
#include "game/shell/guidance/screen_space.h"

#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace tarvo {

float ReferenceScale(const Node& screenRoot) {
  const auto* scaler = screenRoot.Get<CanvasScaler>();
  if (!scaler) return 1;
  const Vec2 ratios = scaler->ReferenceResolution / Vec2(Display::Size());
  // Ratios of 0.5 and 0.8 with a match of 0.25 give 0.5 + 0.25 * 0.3 = 0.575.
  return Lerp(ratios.x, ratios.y, scaler->MatchWidthOrHeight);
}

const Camera* CameraSeeing(const Node& node, const Camera* preferred) {
  if (preferred) return preferred;
  const Canvas* canvas = Canvas::RootOf(node);
  // A canvas without a camera also falls back to the main one.
  return canvas && canvas->GetCamera() ? canvas->GetCamera() : Camera::Main();
}

}  // namespace tarvo
