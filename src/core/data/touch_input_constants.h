#pragma once

#include <vector>

namespace tarvo {
class Fields;
}

namespace tarvocore {

/// The title data "TouchInputConstants": how a finger moves the pair, and the defaults of the touch options.
struct TouchInputConstants {
  /// Values for the screens that are smaller than `Diagonal` inches.
  struct ScreenData {
    float Diagonal = 0;
    float SnapThreshold = 0;
    float SwipeSensitivity = 0;
    float ActiveGemDropDeltaX = 0;
    float ActiveGemDropDeltaY = 0;

    void Describe(tarvo::Fields& fields);
  };

  float SnapThreshold = 0.15f;  ///< In columns.
  float SwipeSensitivity = 1;
  float SwipeMinSensitivityModifier = 0.7f;
  float SwipeMaxSensitivityModifier = 1.3f;
  float ActiveGemDropDeltaX = 0.1f;
  float ActiveGemDropDeltaY = 0.3f;
  std::vector<ScreenData> ScreenSpecificData;

  void Describe(tarvo::Fields& fields);

  float SwipeMinSensitivity() const { return SwipeMinSensitivityModifier * SwipeSensitivity; }
  float SwipeMaxSensitivity() const { return SwipeMaxSensitivityModifier * SwipeSensitivity; }

  /// Takes over the values of the smallest entry that is larger than the screen, if there is one.
  void NarrowToScreen(float diagonalInInches);
};

}  // namespace tarvocore
