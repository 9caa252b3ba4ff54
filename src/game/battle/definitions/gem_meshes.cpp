/*
 * Builds meshes while a definition is being read. `FieldTraits<GemMesh>::Read` picks the kind from
 * the JSON: an object becomes a faceted stone, anything else is read as a sprite and becomes a
 * flat grid. The grid comes from `Cuts`, called once for each axis, and shares vertices between
 * quads, whereas the stone gives each triangle its own.
 */
#include "game/battle/definitions/gem_meshes.h"

#include <numeric>

namespace tarvo {
namespace {

// `Position` is in cells and `Uv` is the texture coordinate at the same line.
struct Cut {
  float Position;
  float Uv;
};

/// The lines that slice one axis: its two ends and, where there are any, the inner edges of its borders.
std::vector<Cut> Cuts(const Sprite& sprite, int axis, float length) {
  const float low = sprite.Border[axis];
  const float high = sprite.Border[axis + 2];
  const float uvPerUnit = sprite.Uv.Size()[axis] / sprite.Size[axis];
  const Cut first{-length / 2, sprite.Uv.Min()[axis]};
  const Cut last{length / 2, sprite.Uv.Max()[axis]};
  if (low == 0 && high == 0) return {first, last};
  // Borders are canvas units, so they ignore `length`. An 80-unit sprite with borders of 20 and
  // UVs from 0 to 1, stretched over 2 cells, is cut at -1, -0.75, 0.75 and 1, with UVs 0, 0.25,
  // 0.75 and 1.
  return {first,
          {first.Position + low / AUTHORED_CELL_SIZE, first.Uv + low * uvPerUnit},
          {last.Position - high / AUTHORED_CELL_SIZE, last.Uv - high * uvPerUnit},
          last};
}

struct Faceted {
  std::vector<Vec2> Profile;
  int Facets = 0;

  void Describe(Fields& fields) {
    fields.Required("profile", Profile);
    fields.Required("facets", Facets);
  }
};

}  // namespace

std::shared_ptr<Mesh> MakePictureMesh(const Sprite& sprite, Vec2 cells) {
  const auto columns = Cuts(sprite, 0, cells.x);
  const auto rows = Cuts(sprite, 1, cells.y);
  const auto stride = static_cast<std::uint32_t>(columns.size());
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  for (const Cut& row : rows) {
    for (const Cut& column : columns) {
      const auto corner = static_cast<std::uint32_t>(vertices.size());
      vertices.push_back({.Position = {column.Position, row.Position, 0}, .Uv = {column.Uv, row.Uv}});
      // Each quad is added from its lower-left corner, so the last row and column start none. The
      // address comparison relies on both loops iterating by reference.
      if (&row == &rows.back() || &column == &columns.back()) continue;
      const std::uint32_t above = corner + stride;
      indices.insert(indices.end(), {corner, above, above + 1, corner, above + 1, corner + 1});
    }
  }
  return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> MakeFacetedMesh(std::span<const Vec2> profile, int facets) {
  // Each ring is turned half a facet against the one above, which cuts the band between them into triangles.
  const auto corner = [&](std::size_t ring, int index) {
    const float angle = glm::two_pi<float>() * (index + ring / 2.0f) / facets;
    return Vec3(profile[ring].x * std::cos(angle), profile[ring].y, profile[ring].x * std::sin(angle));
  };
  std::vector<Vertex> vertices;
  const auto addFacet = [&vertices](Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 normal = Normalized(glm::cross(b - a, c - a));
    // A ring of radius 0 is a single point, which leaves triangles without area and so without a
    // normal.
    if (normal == Vec3(0)) return;
    for (const Vec3& position : {a, b, c}) {
      vertices.push_back({.Position = position, .Normal = normal});
    }
  };
  for (std::size_t ring = 0; ring + 1 < profile.size(); ++ring) {
    for (int i = 0; i < facets; ++i) {
      // This order points normals outwards as long as the profile runs from top to bottom; a
      // reversed profile would turn them inwards.
      addFacet(corner(ring, i), corner(ring, i + 1), corner(ring + 1, i));
      addFacet(corner(ring, i + 1), corner(ring + 1, i + 1), corner(ring + 1, i));
    }
  }
  std::vector<std::uint32_t> indices(vertices.size());
  std::iota(indices.begin(), indices.end(), 0);
  return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

void FieldTraits<GemMesh>::Read(GemMesh& mesh, const Json& json, ReadContext& context) {
  if (json.IsObject()) {
    const auto stone = FromJson<Faceted>(json, context.Strict);
    mesh = {MakeFacetedMesh(stone.Profile, stone.Facets)};
    return;
  }
  std::shared_ptr<Sprite> sprite;
  ReadValue(sprite, json, context);
  // A sprite of 160 by 80 units covers 2 by 1 cells. A null sprite gives a null mesh.
  mesh = {sprite ? MakePictureMesh(*sprite, sprite->Size / AUTHORED_CELL_SIZE) : nullptr};
}

}  // namespace tarvo
