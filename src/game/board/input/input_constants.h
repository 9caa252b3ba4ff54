#pragma once

#include <vector>

#include "base/fields.h"

namespace tarvo {

struct FloatInputConstants;

/// The tuning of swipes for one size of screen. Distances are millimetres and angles degrees.
struct InputConstants {
  /// Blends the two entries around that diagonal, in inches; beyond the table's ends, takes the nearest.
  static InputConstants ForScreen(std::vector<FloatInputConstants> table, float diagonal);

  void Describe(Fields& fields);
  /// Works out the two ratios.
  void Init();

  float gemTapThreshold = 5;
  /// Seconds.
  float gemTapTime = 1;
  float gemDropSpeed = 4;
  float gemDropDelta = 6;
  /// Added to the drop distance once the swipe has gone sideways.
  float gemMovingDropDeltaBoost = 0;
  bool gemDropWithoutTouchRelease = false;
  float gemFastDelta = 6;
  /// The width of a column.
  float gemSideDelta = 4;
  float gemSpeedSwitch = 10;
  float gemSpeedFactor = 1.5f;
  /// How far from its axis a swipe may stray.
  float gemHorizontalAngle = 30;
  float gemVerticalAngle = 30;
  float wtGlobeDragDelta = 0.1f;
  float wtGlobeRotateRateLimit = 0.004f;
  float wtGlobeDragMultiplier = 0.1f;

  float gemHorizontalRatio = 0;
  float gemVerticalRatio = 0;
};

/// One entry of the title data "InputConstantsTable".
struct FloatInputConstants {
  float diagonal = 0;
  InputConstants constants;

  void Describe(Fields& fields);
};

}  // namespace tarvo
