// The small records that meshes, sprites, text and particles are made of.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/scene/maths.h"

namespace tarvo {

/// A colour in four bytes, with straight alpha.
struct Color32 {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  Color32() = default;
  Color32(const Color& color)
      : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

  Color ToColor() const { return Color::FromBytes(r, g, b, a); }
  bool operator==(const Color32&) const = default;

 private:
  static std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Clamp01(channel) * 255 + 0.5f);
  }
};

/// The one vertex format. What `Color2` and `Extra` mean is up to the shader.
struct Vertex {
  Vec3 Position{0};
  Vec2 Uv{0};  ///< (0, 0) is the bottom left corner of a texture.
  Color32 Color{};
  Color32 Color2{};  ///< Text: the outline's colour.
  Vec4 Extra{0};     ///< Models: colour slot, outline scale, glow. Text: see text.glsl.
  Vec3 Normal{0, 0, -1};
};

/// A rectangle at z = 0 that faces -Z, clockwise from its bottom left corner.
std::array<Vertex, 4> QuadCorners(const Rect& area, const Rect& uv, Color32 color);

struct Ray {
  Vec3 Origin{0};
  Vec3 Direction{0, 0, 1};  ///< Of unit length.

  Vec3 At(float distance) const { return Origin + Direction * distance; }
};

/// A box along the axes. It starts out empty.
struct Bounds {
  Vec3 Min{std::numeric_limits<float>::max()};
  Vec3 Max{std::numeric_limits<float>::lowest()};

  bool IsEmpty() const { return Min.x > Max.x; }
  Vec3 Center() const { return IsEmpty() ? Vec3(0) : (Min + Max) * 0.5f; }
  Vec3 Size() const { return IsEmpty() ? Vec3(0) : Max - Min; }
  /// One of the eight, numbered from 0.
  Vec3 Corner(int index) const {
    return {index & 1 ? Max.x : Min.x, index & 2 ? Max.y : Min.y, index & 4 ? Max.z : Min.z};
  }

  void Include(Vec3 point) {
    Min = glm::min(Min, point);
    Max = glm::max(Max, point);
  }
  /// The box around this one once it is transformed.
  Bounds Transformed(const Mat4& matrix) const;
  /// How far along the ray it enters the box; 0 from inside.
  std::optional<float> Raycast(const Ray& ray) const;
};

/// The smallest rectangle around both; an empty one does not count.
Rect Union(const Rect& a, const Rect& b);

/// The length of the longest of a transform's three axes.
float LargestScale(const Mat4& matrix);
/// True for a transform that turns front faces into back faces.
bool IsMirroring(const Mat4& matrix);

}  // namespace tarvo
