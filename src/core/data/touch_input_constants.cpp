/*
 * Reads the touch settings and adapts them to the size of the screen. NarrowToScreen overwrites
 * the general values with those of one ScreenData entry, so it has to run after Describe has
 * supplied both.
 */
#include "core/data/touch_input_constants.h"

#include <algorithm>

#include "base/fields.h"

namespace tarvocore {

void TouchInputConstants::ScreenData::Describe(tarvo::Fields& fields) {
  fields.Optional("Diagonal", Diagonal);
  fields.Optional("SnapThreshold", SnapThreshold);
  fields.Optional("SwipeSensitivity", SwipeSensitivity);
  fields.Optional("ActiveGemDropDeltaX", ActiveGemDropDeltaX);
  fields.Optional("ActiveGemDropDeltaY", ActiveGemDropDeltaY);
}

void TouchInputConstants::Describe(tarvo::Fields& fields) {
  fields.Optional("SnapThreshold", SnapThreshold);
  fields.Optional("SwipeSensitivity", SwipeSensitivity);
  fields.Optional("SwipeMinSensitivityModifier", SwipeMinSensitivityModifier);
  fields.Optional("SwipeMaxSensitivityModifier", SwipeMaxSensitivityModifier);
  fields.Optional("ActiveGemDropDeltaX", ActiveGemDropDeltaX);
  fields.Optional("ActiveGemDropDeltaY", ActiveGemDropDeltaY);
  fields.Optional("ScreenSpecificData", ScreenSpecificData);
}

void TouchInputConstants::NarrowToScreen(float diagonalInInches) {
  // The binary search below needs ascending diagonals, and the data may list them in any order.
  std::ranges::sort(ScreenSpecificData, {}, &ScreenData::Diagonal);
  const auto screen =
      std::ranges::upper_bound(ScreenSpecificData, diagonalInInches, {}, &ScreenData::Diagonal);
  // An entry must be strictly larger than the screen. With diagonals 5 and 7, a 5-inch screen
  // takes the entry for 7, and a 7-inch screen keeps the general values.
  if (screen == ScreenSpecificData.end()) return;
  SnapThreshold = screen->SnapThreshold;
  // The two sensitivity modifiers stay as they are, but the limits computed from them follow this
  // value.
  SwipeSensitivity = screen->SwipeSensitivity;
  ActiveGemDropDeltaX = screen->ActiveGemDropDeltaX;
  ActiveGemDropDeltaY = screen->ActiveGemDropDeltaY;
}

}  // namespace tarvocore
