#pragma once

#include <cstdint>

#include "base/date_time.h"

namespace tarvo {

/// The frame's view of the engine's one clock. Seconds throughout. Main thread only.
class Time {
 public:
  /// A longer frame counts as this long in scaled time, so that a stall does not make the game jump.
  static constexpr float MAX_DELTA_TIME = 1.0f / 3;

  /// The length of the last frame, times the scale.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  /// `DeltaTime` averaged over the last few frames.
  static float SmoothDeltaTime();

  /// From the engine's start to the start of this frame.
  static double Elapsed();
  static double UnscaledElapsed();
  /// From the engine's start to this very moment.
  static double RealElapsed();
  static DateTime UtcNow();
  static std::int64_t FrameCount();

  static float Scale();
  /// Counts from the next frame on; a negative scale is taken as 0.
  static void SetScale(float scale);

  static int TargetFrameRate();
  /// 0 or less leaves the pace to the display.
  static void SetTargetFrameRate(int framesPerSecond);

 private:
  friend class Engine;
  static void BeginFrame();
};

}  // namespace tarvo
