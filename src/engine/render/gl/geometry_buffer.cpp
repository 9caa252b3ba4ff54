/*
 * Keeps vertices and indices in two buffers behind a vertex array, which remembers the attribute
 * layout and the index buffer. The first fill creates all three objects and later ones replace the
 * contents, so a fill has to come before any drawing.
 */
#include "engine/render/gl/geometry_buffer.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace tarvo {
namespace {

struct Attribute {
  GLint Size;
  GLenum Type;
  std::size_t Offset;
};

// The place in this table is the attribute location: Position is 0, Normal is 5.
constexpr Attribute ATTRIBUTES[] = {
    {3, GL_FLOAT, offsetof(Vertex, Position)},      {2, GL_FLOAT, offsetof(Vertex, Uv)},
    {4, GL_UNSIGNED_BYTE, offsetof(Vertex, Color)}, {4, GL_UNSIGNED_BYTE, offsetof(Vertex, Color2)},
    {4, GL_FLOAT, offsetof(Vertex, Extra)},         {3, GL_FLOAT, offsetof(Vertex, Normal)},
};

}  // namespace

void GeometryBuffer::Fill(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
  // Has to be read before the layout is created: a first fill counts as lasting, a refill as
  // changing often.
  const GLenum usage = layout ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  if (!layout) CreateLayout();
  glBindVertexArray(layout.Name());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Name());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), usage);
}

void GeometryBuffer::DrawTriangles(std::size_t firstIndex, std::size_t indexCount) const {
  glBindVertexArray(layout.Name());
  // The pointer is an offset in bytes into the index buffer: first index 6 becomes 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)));
}

void GeometryBuffer::CreateLayout() {
  glBindVertexArray(layout.Create());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Create());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Create());
  GLuint location = 0;
  for (const auto& [size, type, offset] : ATTRIBUTES) {
    glEnableVertexAttribArray(location);
    // Bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(location++, size, type, type == GL_UNSIGNED_BYTE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  }
}

}  // namespace tarvo
