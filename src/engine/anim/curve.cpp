/*
 * Reads curves from JSON and evaluates them as cubic pieces, each shaped by the outgoing tangent
 * of its first key and the incoming tangent of its second. Eases and smooth keys are turned into
 * tangents while reading, so Evaluate knows nothing of them. It wraps the time into the range of
 * the keys, finds the two keys around it and interpolates.
 */
#include "engine/anim/curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo {
namespace {

constexpr float HOLD = std::numeric_limits<float>::infinity();

/// A cubic piece, given by its slopes at both ends as multiples of its mean slope.
struct Ease {
  std::string_view name;
  float start;
  float end;
};

// With slopes 0 and 3 the piece is exactly t cubed, and with 1 and 1 it is a straight line. A
// start of 4.7 shoots about a tenth of the way past the end value before it settles; "windUp"
// mirrors that at the start.
constexpr Ease EASES[] = {{"linear", 1, 1},  {"in", 0, 3},        {"out", 3, 0},       {"inOut", 0, 0},
                          {"back", 4.7f, 0}, {"windUp", 0, 4.7f}, {"step", HOLD, HOLD}};

float Slope(const Keyframe& from, const Keyframe& to) {
  return (to.Value - from.Value) / (to.Time - from.Time);
}

/// The slope that carries motion through a key with no overshoot: flat at the ends and at turning points.
float SmoothSlope(const std::vector<Keyframe>& keys, std::size_t index) {
  if (index == 0 || index + 1 == keys.size()) return 0;
  const float before = Slope(keys[index - 1], keys[index]);
  const float after = Slope(keys[index], keys[index + 1]);
  // The harmonic mean leans towards the gentler side: slopes 1 and 3 give 1.5. The test for a
  // product of zero or less also keeps the divisor from being zero.
  return before * after <= 0 ? 0 : 2 * before * after / (before + after);
}

void ApplyEase(const std::string& name, Keyframe& from, Keyframe& to) {
  if (name == "smooth") return;
  const auto* ease = std::ranges::find(EASES, name, &Ease::name);
  if (ease == std::end(EASES)) throw JsonError("\"" + name + "\" is not an ease");
  // HOLD is assigned, not multiplied, because infinity times the zero slope between equal values
  // would be NaN.
  from.OutTangent = ease->start == HOLD ? HOLD : ease->start * Slope(from, to);
  to.InTangent = ease->end == HOLD ? HOLD : ease->end * Slope(from, to);
}

std::vector<Keyframe> ReadKeys(const Json& list) {
  std::vector<Keyframe> keys;
  detail::ReadItems(list, [&](const Json& key) {
    const float time = key.At(0).AsFloat();
    if (!keys.empty() && time <= keys.back().Time) throw JsonError("keys must be in order of time");
    keys.push_back({time, key.At(1).AsFloat()});
  });
  // A second pass, as a smooth slope needs the key after it. A key has two items when smooth,
  // three with an ease and four with tangents.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Json& key = list.At(i);
    const bool hasTangents = key.Size() == 4;
    keys[i].InTangent = hasTangents ? key.At(2).AsFloat() : SmoothSlope(keys, i);
    keys[i].OutTangent = hasTangents ? key.At(3).AsFloat() : keys[i].InTangent;
    // The ease replaces the slopes on either side of the piece before this key, so it must run
    // after both keys have theirs. The slope out of this key stays smooth unless the next key has
    // an ease.
    if (key.Size() == 3 && i > 0) ApplyEase(key.At(2).AsString(), keys[i - 1], keys[i]);
  }
  return keys;
}

float Wrap(float time, float start, float end, WrapMode mode) {
  if (mode == WrapMode::Clamp || end <= start) return std::clamp(time, start, end);
  const float length = end - start;
  const float period = mode == WrapMode::Loop ? length : 2 * length;
  // Rounding down keeps the phase positive before the start too. With keys from 1 to 3, time 4.5
  // loops to 2.5; in ping-pong the phase is 3.5 of a period of 4, which folds back to 0.5 and
  // gives 1.5.
  const float phase = time - start - std::floor((time - start) / period) * period;
  return start + std::clamp(phase <= length ? phase : period - phase, 0.0f, length);
}

float Interpolate(const Keyframe& from, const Keyframe& to, float time) {
  // An infinite slope at either end is enough to hold, and must not reach the sum below.
  if (std::isinf(from.OutTangent) || std::isinf(to.InTangent)) return from.Value;
  const float span = to.Time - from.Time;
  const float t = (time - from.Time) / span;
  const float rest = 1 - t;
  return from.Value + (to.Value - from.Value) * t * t * (3 - 2 * t) +
         span * t * rest * (from.OutTangent * rest - to.InTangent * t);
}

}  // namespace

Curve Curve::Constant(float value) {
  return {{{0, value}}};
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
  // With both slopes equal to the mean slope, the cubic terms cancel out and a straight line
  // remains.
  const float slope = endTime > startTime ? (endValue - startValue) / (endTime - startTime) : 0;
  return {{{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}}};
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
  return {{{startTime, startValue}, {endTime, endValue}}};
}

float Curve::Evaluate(float time) const {
  if (Keys.empty()) return 0;
  if (time < StartTime() || time > EndTime()) {
    time = Wrap(time, StartTime(), EndTime(), time < StartTime() ? PreWrap : PostWrap);
  }
  // The first key later than the time. After wrapping, the time is not before the first key, so
  // there is a key in front of `next`; at the last key there is no `next`.
  const auto next = std::ranges::upper_bound(Keys, time, {}, &Keyframe::Time);
  return next == Keys.end() ? Keys.back().Value : Interpolate(*(next - 1), *next, time);
}

void FieldTraits<Curve>::Read(Curve& curve, const Json& json, ReadContext& context) {
  curve = {};
  Json keys = json;
  if (json.IsObject()) {
    Fields fields;
    fields.Required("keys", keys);
    fields.Optional("preWrap", curve.PreWrap);
    fields.Optional("postWrap", curve.PostWrap);
    fields.Read(json, context);
  }
  curve.Keys = keys.IsNumber() ? Curve::Constant(keys.AsFloat()).Keys : ReadKeys(keys);
}

}  // namespace tarvo
