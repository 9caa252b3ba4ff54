/*
 * Scales a node by the height that the camera sees at the node's depth, divided by the canvas's
 * height. `Start` looks up camera and canvas once and then sets the scale; `Update` repeats only
 * the second step, and only when asked.
 */
#include "game/shell/controls/perspective_cam_canvas_scaler.h"

#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {
namespace {

const RegisterComponent<PerspectiveCamCanvasScaler> REGISTRATION("PerspectiveCamCanvasScaler");

}  // namespace

void PerspectiveCamCanvasScaler::Describe(Fields& fields) {
  fields.Optional("refreshOnUpdate", refreshOnUpdate);
}

void PerspectiveCamCanvasScaler::Start() {
  SetupParams();
  SetScaleByZ();
}

void PerspectiveCamCanvasScaler::Update() {
  if (!refreshOnUpdate) return;
  SetScaleByZ();
  Log::Warning("{}: PerspectiveCamScale editor script for testing only!", GetNode().Name());
}

void PerspectiveCamCanvasScaler::SetupParams() {
  const auto* canvas = GetInParent<Canvas>();
  if (!canvas) return;
  // The canvas's scale brings its height into the units in which depth is measured: 1000 at a
  // scale of 0.01 is 10.
  canvasHeight = RectOf(*canvas).Height() * canvas->GetNode().LocalScale().z;
  viewCam = canvas->GetCamera();
}

void PerspectiveCamCanvasScaler::SetScaleByZ() {
  if (!viewCam || canvasHeight <= 0) return;
  const float depth = std::abs(GetNode().Position().z - viewCam->GetNode().Position().z);
  // With a field of view of 60 degrees, a depth of 10 shows 2 * 10 * tan(30°), about 11.55; over a
  // canvas height of 10 the scale is 1.155.
  const float viewHeight = depth * 2 * std::tan(glm::radians(viewCam->FieldOfView / 2));
  GetNode().SetLocalScale(Vec3(viewHeight / canvasHeight));
}

}  // namespace tarvo
