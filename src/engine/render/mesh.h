#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/render/counted.h"
#include "engine/render/geometry.h"
#include "engine/render/gl/geometry_buffer.h"

namespace tarvo {

/// Triangles in one or more submeshes, each drawn with its own material; clockwise is the front. In a
/// template a mesh is named by its model: "gems/shapes" is that model's first mesh, "gems/shapes#crash" the
/// one of that name, and "quad" the unit square.
class Mesh : public Asset, public Counted<Mesh> {
 public:
  static constexpr std::size_t JOINTS_PER_VERTEX = 4;

  struct Submesh {
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
  };

  /// The joints that move one vertex, the strongest first; the weights add up to 1.
  struct Influence {
    std::array<std::uint16_t, JOINTS_PER_VERTEX> Joints{};
    std::array<float, JOINTS_PER_VERTEX> Weights{};
  };

  /// What is added to every vertex at weight 1.
  struct BlendShape {
    std::string Name;
    std::vector<Vec3> Positions;
    std::vector<Vec3> Normals;  ///< May be empty.
  };

  /// Throws `AssetError`.
  static std::shared_ptr<Mesh> Find(std::string_view name);
  /// One unit wide and high around the origin, facing -Z.
  static const std::shared_ptr<Mesh>& Quad();

  /// With no submeshes given, all indices are one. Throws for indices or submeshes out of range.
  Mesh(std::vector<Vertex> meshVertices, std::vector<std::uint32_t> meshIndices,
       std::vector<Submesh> parts = {});

  const std::vector<Vertex>& Vertices() const { return vertices; }
  const std::vector<std::uint32_t>& Indices() const { return indices; }
  const std::vector<Submesh>& Submeshes() const { return submeshes; }
  const Bounds& GetBounds() const { return bounds; }
  std::size_t MemorySize() const;

  /// Lets `edit` change vertices and reorder indices in place.
  void Edit(const std::function<void(std::span<Vertex>, std::span<std::uint32_t>)>& edit);

  /// For the renderer: uploads what has changed.
  const GeometryBuffer& Buffer() const;

  std::vector<Influence> Influences;  ///< One for each vertex, or none.
  std::vector<BlendShape> BlendShapes;

 private:
  void MeasureBounds();

  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Submesh> submeshes;
  Bounds bounds;
  mutable GeometryBuffer buffer;
  mutable bool bufferIsStale = true;
};

template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
  static void Read(std::shared_ptr<Mesh>& mesh, const Json& json, ReadContext& context);
};

}  // namespace tarvo
