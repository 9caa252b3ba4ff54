/*
 * Bends a mesh on the CPU and gives the result out through `ShownMesh`. Each call works out the
 * bone matrices and compares them, the weights and the source mesh with those of the last pose;
 * when all match, the posed copy is returned as it stands. Otherwise the copy is refilled from the
 * source, then given its blend shapes, bones and triangle turning in that order. The source mesh
 * is only read.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/scene/behaviour.h"

namespace tarvo {

template <>
struct FieldTraits<SkinnedMeshRenderer::BindPose> {
  static void Read(SkinnedMeshRenderer::BindPose&, const Json&, ReadContext&) {
    throw JsonError("only a model can give a bind pose");
  }
};

namespace {

const RegisterComponent<SkinnedMeshRenderer> REGISTRATION("SkinnedMeshRenderer");

void AddBlendShape(const Mesh::BlendShape& shape, float weight, std::span<Vertex> vertices) {
  // A shape without normals skips the second loop. Neither array may be longer than `vertices`.
  for (std::size_t i = 0; i < shape.Positions.size(); ++i)
    vertices[i].Position += shape.Positions[i] * weight;
  for (std::size_t i = 0; i < shape.Normals.size(); ++i)
    vertices[i].Normal += shape.Normals[i] * weight;
}

/// Flattened, because the compiler leaves matrix operators as calls, which is most of the cost of this loop.
[[gnu::flatten]] void Bend(const Mesh& mesh, const std::vector<Mat4>& bones, std::span<Vertex> vertices) {
  for (std::size_t i = 0; i < mesh.Influences.size(); ++i) {
    const auto& [joints, weights] = mesh.Influences[i];
    Mat4 matrix(0);
    // Stops at the first zero weight, so the joints in use must come first: weights {0.7, 0.3, 0,
    // 0} take two turns. A joint without a matrix counts as unmoved.
    for (std::size_t k = 0; k < joints.size() && weights[k] > 0; ++k) {
      matrix += (joints[k] < bones.size() ? bones[joints[k]] : Mat4(1)) * weights[k];
    }
    Vertex& vertex = vertices[i];
    vertex.Position = Vec3(matrix * Vec4(vertex.Position, 1));
    // With w at 0 the bone's translation leaves the normal alone. The result is not normalised,
    // because the next step reads the scale from its length: 0.25 for a unit normal under a bone
    // scaled to a quarter.
    vertex.Normal = Vec3(matrix * Vec4(vertex.Normal, 0));
    // The outline shrinks with its bone: a prop that is scaled away must not leave a blot of ink.
    vertex.Extra.y *= std::min(glm::length(vertex.Normal), 1.0f);
  }
}

/// A bone with a negative scale, such as a mirrored prop's, would turn its triangles inside out.
void TurnMirroredTriangles(const Mesh& mesh, const std::vector<Mat4>& bones,
                           std::span<std::uint32_t> indices) {
  if (mesh.Influences.empty() || std::ranges::none_of(bones, IsMirroring)) return;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    // The first joint of the first corner decides for the whole triangle; swapping the other two
    // corners reverses its winding.
    const std::size_t joint = mesh.Influences[indices[i]].Joints[0];
    if (joint < bones.size() && IsMirroring(bones[joint])) std::swap(indices[i + 1], indices[i + 2]);
  }
}

}  // namespace

void SkinnedMeshRenderer::Describe(Fields& fields) {
  MeshRenderer::Describe(fields);
  fields.Optional("bones", bones);
  fields.Optional("bindPose", bindPose);
  fields.Optional("blendShapeWeights", weights);
}

void SkinnedMeshRenderer::SetSkeleton(std::vector<Handle<Node>> joints,
                                      std::vector<Mat4> inverseBindMatrices) {
  bones = std::move(joints);
  bindPose.InverseMatrices = std::move(inverseBindMatrices);
}

int SkinnedMeshRenderer::BlendShapeCount() const {
  return Mesh ? static_cast<int>(Mesh->BlendShapes.size()) : 0;
}

std::optional<int> SkinnedMeshRenderer::FindBlendShape(std::string_view shapeName) const {
  for (int index = 0; index < BlendShapeCount(); ++index) {
    if (BlendShapeName(index) == shapeName) return index;
  }
  return std::nullopt;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && index < std::ssize(weights) ? weights[index] : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= BlendShapeCount()) return;
  // Makes one entry for each shape, new ones at 0. Until the first call the list may be shorter,
  // which `GetBlendShapeWeight` reads as 0.
  weights.resize(BlendShapeCount());
  weights[index] = weight;
}

std::optional<AnimatedProperty> SkinnedMeshRenderer::FindAnimatedProperty(std::string_view name) {
  constexpr std::string_view PREFIX = "blendShape.";
  const auto shape = name.starts_with(PREFIX) ? FindBlendShape(name.substr(PREFIX.size())) : std::nullopt;
  if (!shape) return std::nullopt;
  // The shape is looked up by name once; both functions then use its index and `this`, so they
  // must not be called after the component is gone.
  return AnimatedProperty{[this, shape] { return Vec4(GetBlendShapeWeight(*shape)); },
                          [this, shape](const Vec4& value) { SetBlendShapeWeight(*shape, value.x); }};
}

std::vector<Mat4> SkinnedMeshRenderer::BoneMatrices() const {
  const Mat4 toLocal = GetNode().WorldToLocal();
  std::vector<Mat4> matrices(std::min(bones.size(), bindPose.InverseMatrices.size()), Mat4(1));
  for (std::size_t i = 0; i < matrices.size(); ++i) {
    // Read from the right: mesh to bone in the rest pose, bone to world as it is now, world to
    // this node. A bone whose handle is empty keeps the identity.
    if (bones[i]) matrices[i] = toLocal * bones[i]->LocalToWorld() * bindPose.InverseMatrices[i];
  }
  return matrices;
}

const Mesh* SkinnedMeshRenderer::ShownMesh() const {
  if (!Mesh) return nullptr;
  std::vector<Mat4> matrices = BoneMatrices();
  if (posedSource != Mesh) {
    posedSource = Mesh;
    posed = std::make_unique<tarvo::Mesh>(Mesh->Vertices(), Mesh->Indices(), Mesh->Submeshes());
  } else if (matrices == posedBones && weights == posedWeights) {
    return posed.get();
  }
  posedBones = std::move(matrices);
  posedWeights = weights;
  posed->Edit([this](std::span<Vertex> vertices, std::span<std::uint32_t> indices) {
    // Starts from the source every time, since shape offsets add up and a swapped triangle would
    // be swapped back by a second pass.
    std::ranges::copy(Mesh->Vertices(), vertices.begin());
    std::ranges::copy(Mesh->Indices(), indices.begin());
    for (int shape = 0; shape < BlendShapeCount(); ++shape) {
      const float weight = GetBlendShapeWeight(shape);
      if (weight != 0) AddBlendShape(Mesh->BlendShapes[shape], weight, vertices);
    }
    Bend(*Mesh, posedBones, vertices);
    TurnMirroredTriangles(*Mesh, posedBones, indices);
  });
  return posed.get();
}

}  // namespace tarvo
