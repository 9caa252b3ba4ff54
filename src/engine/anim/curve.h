#pragma once

#include <vector>

#include "base/fields.h"

namespace tarvo {

/// What a curve does before its first key or after its last.
enum class WrapMode { Clamp, Loop, PingPong };

struct Keyframe {
  float Time = 0;
  float Value = 0;
  /// Slopes in value per second. An infinite one holds the value until the next key.
  float InTangent = 0;
  float OutTangent = 0;
};

/// A number over time: cubic pieces between keys. Its JSON is described in docs/animation.md.
struct Curve {
  static Curve Constant(float value);
  static Curve Linear(float startTime, float startValue, float endTime, float endValue);
  static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

  /// 0 when there are no keys.
  float Evaluate(float time) const;
  float StartTime() const { return Keys.empty() ? 0 : Keys.front().Time; }
  float EndTime() const { return Keys.empty() ? 0 : Keys.back().Time; }

  /// In order of time.
  std::vector<Keyframe> Keys;
  WrapMode PreWrap = WrapMode::Clamp;
  WrapMode PostWrap = WrapMode::Clamp;
};

template <>
struct FieldTraits<Curve> {
  static void Read(Curve& curve, const Json& json, ReadContext& context);
};

}  // namespace tarvo
