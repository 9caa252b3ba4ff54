#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tarvo::pack {

constexpr int COLOR_SLOT_COUNT = 6;

/// How a stretch of surface is coloured.
struct Finish {
  glm::vec4 Color{1};
  int Slot = 0;       ///< 1 to 6: multiplied by that colour of the colour set. 0: `Color` alone.
  float Outline = 1;  ///< Scales the ink outline.
  float Glow = 0;     ///< 1 is unaffected by light.
};

struct SurfaceVertex {
  glm::vec3 Position{};
  glm::vec3 Normal{0, 1, 0};
  glm::vec2 Uv{};
  Finish Look;
  glm::ivec4 Joints{0};
  glm::vec4 Weights{1, 0, 0, 0};
};

/// Triangles in game space. The cross product of a triangle's first two edges points outwards.
struct Surface {
  std::vector<SurfaceVertex> Vertices;
  std::vector<uint32_t> Indices;

  size_t TriangleCount() const { return Indices.size() / 3; }

  /// Adds a placed copy of `other`, which still faces outwards when the placement mirrors it.
  void Append(const Surface& other, const glm::mat4& placement = glm::mat4(1));

  /// Joins the last `rows` x `columns` vertices with quads that face along (next row) x (next column).
  void StitchGrid(uint32_t rows, uint32_t columns);
};

}  // namespace tarvo::pack
