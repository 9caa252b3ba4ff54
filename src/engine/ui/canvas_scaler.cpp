#include "engine/ui/canvas_scaler.h"

#include "engine/scene/behaviour.h"

namespace tarvo {
namespace {

const RegisterComponent<CanvasScaler> REGISTRATION("CanvasScaler");

}  // namespace

void CanvasScaler::Describe(Fields& fields) {
  fields.Optional("referenceResolution", ReferenceResolution);
  fields.Optional("matchWidthOrHeight", MatchWidthOrHeight);
}

float CanvasScaler::ScaleFor(Vec2 screenPixels) const {
  // Blended as logarithms, so that twice the width and half the height cancel out.
  const Vec2 ratios = glm::log2(screenPixels / ReferenceResolution);
  return std::exp2(Lerp(ratios.x, ratios.y, MatchWidthOrHeight));
}

}  // namespace tarvo
