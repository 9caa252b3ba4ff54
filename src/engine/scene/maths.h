// The engine's maths. Space is left-handed: X right, Y up, Z away from the viewer. Angles are degrees, and
// Euler angles apply Z, then X, then Y. Screen positions are pixels from the bottom left corner.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "base/fields.h"

namespace tarvo {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline const Vec3 AXIS_RIGHT{1, 0, 0};
inline const Vec3 AXIS_UP{0, 1, 0};
inline const Vec3 AXIS_FORWARD{0, 0, 1};
inline const Quat NO_ROTATION{1, 0, 0, 0};

/// A colour with straight alpha, each channel from 0 to 1. White unless told otherwise.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  /// Reads "#RGB", "#RRGGBB" or "#RRGGBBAA".
  static std::optional<Color> Parse(std::string_view text);

  /// "#RRGGBBAA".
  std::string ToHex() const;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Vec4 ToVec4() const { return {r, g, b, a}; }

  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  bool operator==(const Color&) const = default;
};

/// An upright rectangle; (x, y) is its bottom left corner.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  static Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool Overlaps(const Rect& other) const { return !Intersection(other).IsEmpty(); }
  /// The shared area; it has no size where there is none.
  Rect Intersection(const Rect& other) const;
  bool operator==(const Rect&) const = default;
};

inline float Clamp01(float value) {
  return glm::clamp(value, 0.0f, 1.0f);
}

template <class T>
T LerpUnclamped(const T& from, const T& to, float t) {
  return from * (1 - t) + to * t;
}

/// Blends numbers, vectors or colours, with `t` held to 0..1.
template <class T>
requires(!std::is_arithmetic_v<T>) T Lerp(const T& from, const T& to, float t) {
  return LerpUnclamped(from, to, Clamp01(t));
}
inline float Lerp(float from, float to, float t) {
  return LerpUnclamped(from, to, Clamp01(t));
}

/// Where `value` lies between the two ends, held to 0..1; 0 when they are equal.
float InverseLerp(float from, float to, float value);
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxStep);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep);
/// Wraps `value` into 0..length.
float Repeat(float value, float length);
float PingPong(float value, float length);
/// The shortest turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);
bool Approximately(float a, float b);
/// The nearest integer; halves go to the even one.
int RoundToInt(float value);
/// The unit vector, or zero for a vector too short to have a direction.
Vec3 Normalized(Vec3 vector);

Quat FromEuler(Vec3 degrees);
inline Quat FromEuler(float x, float y, float z) {
  return FromEuler(Vec3(x, y, z));
}
/// Each angle in 0..360.
Vec3 ToEuler(const Quat& rotation);
Quat AngleAxis(float degrees, Vec3 axis);
/// The rotation that turns +Z to `forward`.
Quat LookRotation(Vec3 forward, Vec3 up = AXIS_UP);
/// Along the shorter arc, with `t` held to 0..1.
Quat Slerp(const Quat& from, const Quat& to, float t);
/// Scale, then rotation, then translation.
Mat4 ComposeMatrix(Vec3 position, const Quat& rotation, Vec3 scale);

/// A list of numbers, or one number for all of them.
template <glm::length_t Size, class T>
struct FieldTraits<glm::vec<Size, T>> {
  static void Read(glm::vec<Size, T>& value, const Json& json, ReadContext& context) {
    std::array<T, Size> items{};
    if (json.IsNumber()) {
      items.fill(FromJson<T>(json));
    } else {
      ReadValue(items, json, context);
    }
    std::ranges::copy(items, &value[0]);
  }
  static Json Write(const glm::vec<Size, T>& value) {
    return ToJson(std::vector<T>(&value[0], &value[0] + Size));
  }
};

/// Euler angles.
template <>
struct FieldTraits<Quat> {
  static void Read(Quat& value, const Json& json, ReadContext& context);
  static Json Write(const Quat& value);
};

/// "#RRGGBB[AA]", three or four numbers from 0 to 1, or the name of a colour of the theme.
template <>
struct FieldTraits<Color> {
  static void Read(Color& value, const Json& json, ReadContext& context);
  static Json Write(const Color& value);
};

/// [x, y, width, height].
template <>
struct FieldTraits<Rect> {
  static void Read(Rect& value, const Json& json, ReadContext& context);
  static Json Write(const Rect& value);
};

}  // namespace tarvo
