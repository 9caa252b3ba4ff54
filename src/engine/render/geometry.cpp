/*
 * Does the arithmetic for quads, boxes, rectangles and transforms, setting empty shapes aside
 * before their extremes are used.
 */
#include "engine/render/geometry.h"

namespace tarvo {

std::array<Vertex, 4> QuadCorners(const Rect& area, const Rect& uv, Color32 color) {
  const auto corner = [&](Vec2 at) {
    return Vertex{Vec3(area.Min() + at * area.Size(), 0), uv.Min() + at * uv.Size(), color};
  };
  return {corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})};
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
  Bounds result;
  if (IsEmpty()) return result;
  // All eight corners are needed, since a rotation can make any of them the new extreme.
  for (int corner = 0; corner < 8; ++corner)
    result.Include(Vec3(matrix * Vec4(Corner(corner), 1)));
  return result;
}

std::optional<float> Bounds::Raycast(const Ray& ray) const {
  if (IsEmpty()) return std::nullopt;
  // The ray is in the box where its spans between the three pairs of faces overlap. Starting at 0
  // rules out a box behind the origin, whose span ends below 0.
  float enter = 0;
  float leave = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces cannot be divided by; it only has to start between them.
    if (ray.Direction[axis] == 0) {
      if (ray.Origin[axis] < Min[axis] || ray.Origin[axis] > Max[axis]) return std::nullopt;
      continue;
    }
    const float atMin = (Min[axis] - ray.Origin[axis]) / ray.Direction[axis];
    const float atMax = (Max[axis] - ray.Origin[axis]) / ray.Direction[axis];
    enter = std::max(enter, std::min(atMin, atMax));
    leave = std::min(leave, std::max(atMin, atMax));
  }
  return enter <= leave ? std::optional(enter) : std::nullopt;
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() ? b : a;
  return Rect::FromMinMax(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

float LargestScale(const Mat4& matrix) {
  return std::max({glm::length(Vec3(matrix[0])), glm::length(Vec3(matrix[1])), glm::length(Vec3(matrix[2]))});
}

bool IsMirroring(const Mat4& matrix) {
  // One flipped axis gives a negative determinant, two cancel out: scale (-1, -1, 1) gives 1.
  return glm::determinant(glm::mat3(matrix)) < 0;
}

}  // namespace tarvo
