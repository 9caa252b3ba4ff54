/*
 * Holds mesh geometry on the CPU side and hands it to the renderer as a device buffer. The
 * constructor checks indices and submeshes once and measures the bounds. Later changes to the
 * vertices go through Edit, which measures again and marks the buffer stale, and Buffer uploads
 * when the geometry is next asked for. Find resolves the names that fields use, either to the
 * shared quad or to a mesh inside a model.
 */
#include "engine/render/mesh.h"

#include "engine/assets/resources.h"
#include "engine/render/model.h"

namespace tarvo {

std::shared_ptr<Mesh> Mesh::Find(std::string_view name) {
  if (name == "quad") return Quad();
  const std::size_t mark = name.find('#');
  const auto model = Resources::Require<Model>(name.substr(0, mark));
  // Without a mark the first shape matches at once; with one, the text after it must equal the
  // mesh's name exactly.
  for (const Model::Shape& shape : model->Shapes) {
    if (mark == std::string_view::npos || shape.Mesh->Name() == name.substr(mark + 1)) return shape.Mesh;
  }
  throw AssetError(fmt::format("there is no mesh \"{}\"", name));
}

const std::shared_ptr<Mesh>& Mesh::Quad() {
  static const auto quad = [] {
    const auto corners = QuadCorners({-0.5f, -0.5f, 1, 1}, {0, 0, 1, 1}, Color::White());
    return std::make_shared<Mesh>(std::vector(corners.begin(), corners.end()),
                                  std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
  }();
  return quad;
}

Mesh::Mesh(std::vector<Vertex> meshVertices, std::vector<std::uint32_t> meshIndices,
           std::vector<Submesh> parts)
    : vertices(std::move(meshVertices)), indices(std::move(meshIndices)), submeshes(std::move(parts)) {
  // From here on there is at least one submesh, so code that loops over submeshes also draws a
  // mesh that was given none.
  if (submeshes.empty()) submeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
  const auto isVertex = [this](std::uint32_t index) { return index < vertices.size(); };
  const auto isTriangles = [this](const Submesh& part) {
    // With 6 indices, a part that starts at 3 and has 3 passes, since 3 + 3 <= 6; one that starts
    // at 3 and has 6 would end at 9 and is refused.
    return part.IndexCount % 3 == 0 && std::size_t{part.FirstIndex} + part.IndexCount <= indices.size();
  };
  if (!std::ranges::all_of(indices, isVertex) || !std::ranges::all_of(submeshes, isTriangles)) {
    throw AssetError("a mesh's indices are not triangles of its vertices");
  }
  MeasureBounds();
}

std::size_t Mesh::MemorySize() const {
  std::size_t size =
      std::span(vertices).size_bytes() + std::span(indices).size_bytes() + std::span(Influences).size_bytes();
  for (const BlendShape& shape : BlendShapes)
    size += (shape.Positions.size() + shape.Normals.size()) * sizeof(Vec3);
  return size;
}

void Mesh::Edit(const std::function<void(std::span<Vertex>, std::span<std::uint32_t>)>& edit) {
  edit(vertices, indices);
  MeasureBounds();
  bufferIsStale = true;
}

const GeometryBuffer& Mesh::Buffer() const {
  // The exchange stands first so that the flag is cleared even when the buffer is also unfilled;
  // otherwise the next call would upload the same data again.
  if (std::exchange(bufferIsStale, false) || !buffer.IsFilled()) buffer.Fill(vertices, indices);
  return buffer;
}

[[gnu::flatten]] void Mesh::MeasureBounds() {
  Bounds measured;
  for (const Vertex& vertex : vertices)
    measured.Include(vertex.Position);
  bounds = measured;
}

void FieldTraits<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& mesh, const Json& json, ReadContext&) {
  mesh = json.IsNull() ? nullptr : ReportingAsJsonError([&json] { return Mesh::Find(json.AsString()); });
}

}  // namespace tarvo
