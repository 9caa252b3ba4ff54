// The meshes of a board. They are made from pictures and outlines when their definition is read, and are
// measured in cells, around the origin.
#pragma once

#include <memory>
#include <span>

#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace tarvo {

/// The side of a cell in canvas units, which is the size that the board's pictures and effects are made for.
inline constexpr float AUTHORED_CELL_SIZE = 80;

/// A flat mesh that shows the sprite's part of whichever texture it is drawn with. The sprite's borders keep
/// their size, and the rest stretches.
std::shared_ptr<Mesh> MakePictureMesh(const Sprite& sprite, Vec2 cells);

/// A stone with flat facets around the Y axis. The profile lists radius and height from top to bottom.
std::shared_ptr<Mesh> MakeFacetedMesh(std::span<const Vec2> profile, int facets);

/// A mesh field, written as a sprite's name or as `{"profile": [[0, 0.3], ...], "facets": 8}`.
struct GemMesh : std::shared_ptr<Mesh> {};

template <>
struct FieldTraits<GemMesh> {
  static void Read(GemMesh& mesh, const Json& json, ReadContext& context);
};

}  // namespace tarvo
