#pragma once

#include <span>

#include "engine/render/geometry.h"
#include "engine/render/gl/gl_object.h"

namespace tarvo {

/// Vertices and indices on the graphics device, at the attribute locations that every shader uses.
class GeometryBuffer {
 public:
  bool IsFilled() const { return static_cast<bool>(layout); }
  void Fill(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices);
  void DrawTriangles(std::size_t firstIndex, std::size_t indexCount) const;

 private:
  void CreateLayout();

  GlObject layout{GlObject::Kind::VertexArray};
  GlObject vertexBuffer{GlObject::Kind::Buffer};
  GlObject indexBuffer{GlObject::Kind::Buffer};
};

}  // namespace tarvo
