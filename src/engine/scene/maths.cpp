/*
 * Implements colour text, scalar blending and wrapping, and the conversions between Euler angles,
 * quaternions and matrices that node transforms build on. Several functions answer degenerate
 * input with a fixed value instead of dividing by zero: a vector without direction normalizes to
 * zero, and a zero axis gives no rotation.
 */
#include "engine/scene/maths.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace tarvo {

std::optional<Color> Color::Parse(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;

  const std::size_t digits = text.size() == 3 ? 1 : 2;
  // Alpha keeps its 255 when the text has only three or six digits.
  int channels[] = {255, 255, 255, 255};
  for (std::size_t i = 0; i * digits < text.size(); ++i) {
    const char* first = text.data() + i * digits;
    unsigned value = 0;
    // Parsing stops at the first character that is not a hex digit, so "1G" ends early and is
    // rejected.
    if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) return std::nullopt;
    // One digit stands for a doubled one: "8" becomes 0x88, or 136, and "F" becomes 255.
    channels[i] = static_cast<int>(digits == 1 ? value * 0x11 : value);
  }
  return FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::ToHex() const {
  // Clamping first keeps each channel at two digits; 0.5 gives 127.5, which rounds to 128 and
  // prints as 80.
  const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
}

Rect Rect::Intersection(const Rect& other) const {
  const Vec2 min = glm::max(Min(), other.Min());
  // Spans 0..10 and 20..30 give a minimum of 20 and a maximum of 10; raising the maximum to 20
  // makes the width 0, not -10.
  return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
}

float InverseLerp(float from, float to, float value) {
  return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float SmoothStep(float from, float to, float t) {
  return Lerp(from, to, glm::smoothstep(0.0f, 1.0f, t));
}

float MoveTowards(float current, float target, float maxStep) {
  return std::abs(target - current) <= maxStep ? target : current + glm::sign(target - current) * maxStep;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
  return glm::distance(current, target) <= maxStep ? target
                                                   : current + Normalized(target - current) * maxStep;
}

float Repeat(float value, float length) {
  // Flooring also wraps negatives: -90 with length 360 is -90 + 360 = 270. The clamp catches
  // results that rounding pushes just outside.
  return length > 0 ? glm::clamp(value - std::floor(value / length) * length, 0.0f, length) : 0;
}

float PingPong(float value, float length) {
  // With length 5, a value of 7 gives 5 - |7 - 5| = 3, already on the way back.
  return length - std::abs(Repeat(value, length * 2) - length);
}

float DeltaAngle(float from, float to) {
  // From 10 to 350 the difference is 340, which becomes -20; exactly 180 stays positive.
  const float turn = Repeat(to - from, 360);
  return turn > 180 ? turn - 360 : turn;
}

bool Approximately(float a, float b) {
  return std::abs(a - b) <= 1e-6f * std::max({std::abs(a), std::abs(b), 1e-6f});
}

int RoundToInt(float value) {
  return static_cast<int>(std::lrint(value));
}

Vec3 Normalized(Vec3 vector) {
  const float length = glm::length(vector);
  return length > 1e-5f ? vector / length : Vec3(0);
}

Quat FromEuler(Vec3 degrees) {
  return AngleAxis(degrees.y, AXIS_UP) * AngleAxis(degrees.x, AXIS_RIGHT) *
         AngleAxis(degrees.z, AXIS_FORWARD);
}

Vec3 ToEuler(const Quat& rotation) {
  const glm::mat3 m = glm::mat3_cast(rotation);
  // The third column is where +Z ends up; its horizontal length is the cosine of X, never
  // negative, so X comes out within -90..90 before wrapping.
  const float cosX = std::hypot(m[2][0], m[2][2]);
  Vec3 radians(std::atan2(-m[2][1], cosX), 0, 0);
  if (cosX > 1e-4f) {
    radians.y = std::atan2(m[2][0], m[2][2]);
    radians.z = std::atan2(m[0][1], m[1][1]);
  } else {
    radians.y = std::atan2(-m[0][2], m[0][0]);  // Looking straight up or down, Y and Z are the same turn.
  }
  const auto wrap = [](float angle) {
    const float degrees = glm::degrees(angle);
    // A tiny negative from rounding becomes 0 instead of jumping to almost 360.
    return degrees < -1e-4f ? degrees + 360 : std::max(degrees, 0.0f);
  };
  return {wrap(radians.x), wrap(radians.y), wrap(radians.z)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
  const Vec3 unit = Normalized(axis);
  return unit == Vec3(0) ? NO_ROTATION : glm::angleAxis(glm::radians(degrees), unit);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 z = Normalized(forward);
  if (z == Vec3(0)) return NO_ROTATION;
  Vec3 x = Normalized(glm::cross(up, z));
  // `up` is zero or parallel to `forward`, so another one is picked: the world's up for a flat
  // view, and a horizontal axis for a steep one.
  if (x == Vec3(0)) x = Normalized(glm::cross(std::abs(z.y) > 0.5f ? AXIS_FORWARD * -z.y : AXIS_UP, z));
  return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Quat Slerp(const Quat& from, const Quat& to, float t) {
  return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

Mat4 ComposeMatrix(Vec3 position, const Quat& rotation, Vec3 scale) {
  const glm::mat3 axes = glm::mat3_cast(rotation);
  return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0),
          Vec4(position, 1)};
}

}  // namespace tarvo
