/*
 * Picks the swipe tuning for a screen from a table of diagonals. `ForScreen` sorts the table,
 * blends the two neighbouring entries or takes the nearest one, and then has `Init` derive the
 * ratios from the resulting angles. The field lists in `Describe` also tell `Blend` which numbers
 * to mix.
 */
#include "game/board/input/input_constants.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/maths.h"

namespace tarvo {
namespace {

/// What is not a number comes from `low`.
InputConstants Blend(InputConstants low, InputConstants high, float t) {
  const Fields lows = Fields::Of(low);
  const Fields highs = Fields::Of(high);
  for (const Field& field : lows.All()) {
    // `low` is this function's own copy, and the blend is written into it through its fields. With
    // t = 0.25, values of 4 and 8 give 5.
    if (float* value = field.As<float>()) *value += t * (*highs.Find(field.Name)->As<float>() - *value);
  }
  return low;
}

}  // namespace

InputConstants InputConstants::ForScreen(std::vector<FloatInputConstants> table, float diagonal) {
  std::ranges::sort(table, {}, &FloatInputConstants::diagonal);
  // `high` is the first entry strictly larger than the screen, so the two diagonals always differ,
  // even with duplicates in the table. Between entries of 5 and 10 inches, a 6-inch screen gives t
  // = 0.2. An empty table leaves the defaults.
  const auto high = std::ranges::upper_bound(table, diagonal, {}, &FloatInputConstants::diagonal);
  InputConstants chosen;
  if (high != table.begin() && high != table.end()) {
    const auto low = high - 1;
    chosen = Blend(low->constants, high->constants, InverseLerp(low->diagonal, high->diagonal, diagonal));
  } else if (!table.empty()) {
    chosen = (high == table.begin() ? table.front() : table.back()).constants;
  }
  // Must follow the blend: the ratios are not among the described fields, and a tangent has to
  // come from the final angle.
  chosen.Init();
  return chosen;
}

// A float left out of this list is not blended and comes from the smaller screen's entry.
void InputConstants::Describe(Fields& fields) {
  fields.Optional("gemTapThreshold", gemTapThreshold);
  fields.Optional("gemTapTime", gemTapTime);
  fields.Optional("gemDropSpeed", gemDropSpeed);
  fields.Optional("gemDropDelta", gemDropDelta);
  fields.Optional("gemMovingDropDeltaBoost", gemMovingDropDeltaBoost);
  fields.Optional("gemDropWithoutTouchRelease", gemDropWithoutTouchRelease);
  fields.Optional("gemFastDelta", gemFastDelta);
  fields.Optional("gemSideDelta", gemSideDelta);
  fields.Optional("gemSpeedSwitch", gemSpeedSwitch);
  fields.Optional("gemSpeedFactor", gemSpeedFactor);
  fields.Optional("gemHorizontalAngle", gemHorizontalAngle);
  fields.Optional("gemVerticalAngle", gemVerticalAngle);
  fields.Optional("wtGlobeDragDelta", wtGlobeDragDelta);
  fields.Optional("wtGlobeRotateRateLimit", wtGlobeRotateRateLimit);
  fields.Optional("wtGlobeDragMultiplier", wtGlobeDragMultiplier);
}

void InputConstants::Init() {
  // 30 degrees gives about 0.577. Until this has run the ratios are 0, and no swipe passes as
  // horizontal or vertical.
  gemHorizontalRatio = std::tan(glm::radians(gemHorizontalAngle));
  gemVerticalRatio = std::tan(glm::radians(gemVerticalAngle));
}

void FloatInputConstants::Describe(Fields& fields) {
  fields.Required("diagonal", diagonal);
  fields.Required("constants", constants);
}

}  // namespace tarvo
