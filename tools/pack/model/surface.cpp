/*
 * Grows a triangle mesh by copying in another surface or by joining a grid of vertices already
 * added. Both keep the winding that makes triangles face outwards.
 */
#include "pack/model/surface.h"

#include "pack/model/transform.h"

namespace tarvo::pack {

void Surface::Append(const Surface& other, const glm::mat4& placement) {
  const auto first = static_cast<uint32_t>(Vertices.size());
  // The inverse transpose keeps normals upright under uneven scaling, and needs a scale without
  // zeros.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  for (SurfaceVertex vertex : other.Vertices) {
    vertex.Position = TransformPoint(placement, vertex.Position);
    vertex.Normal = glm::normalize(normalMatrix * vertex.Normal);
    Vertices.push_back(vertex);
  }
  const bool mirrored = glm::determinant(placement) < 0;
  for (size_t i = 0; i < other.Indices.size(); i += 3) {
    Indices.push_back(first + other.Indices[i]);
    // Mirroring reverses the winding, so two corners trade places: (0, 1, 2) is added as (0, 2,
    // 1).
    Indices.push_back(first + other.Indices[i + (mirrored ? 2 : 1)]);
    Indices.push_back(first + other.Indices[i + (mirrored ? 1 : 2)]);
  }
}

void Surface::StitchGrid(uint32_t rows, uint32_t columns) {
  const auto addUnlessCollapsed = [this](uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 origin = Vertices[a].Position;
    // Skips slivers, such as those where a grid row shrinks to a point.
    if (glm::length(glm::cross(Vertices[b].Position - origin, Vertices[c].Position - origin)) > 1e-9f) {
      Indices.insert(Indices.end(), {a, b, c});
    }
  };
  // The grid's vertices must be the last ones added, row by row.
  const uint32_t first = static_cast<uint32_t>(Vertices.size()) - rows * columns;
  for (uint32_t row = 0; row + 1 < rows; ++row) {
    for (uint32_t column = 0; column + 1 < columns; ++column) {
      const uint32_t corner = first + row * columns + column;
      addUnlessCollapsed(corner, corner + columns, corner + columns + 1);
      addUnlessCollapsed(corner, corner + columns + 1, corner + 1);
    }
  }
}

}  // namespace tarvo::pack
