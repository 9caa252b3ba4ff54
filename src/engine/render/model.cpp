/*
 * Turns a decoded model into scene nodes in two passes: CreatePart builds the hierarchy from the
 * roots down, then AddRenderer gives renderers to the parts that have a shape. The passes share a
 * table of nodes, indexed like Parts.
 */
#include "engine/render/model.h"

#include "engine/render/gltf_reader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/node.h"

namespace tarvo {
namespace {

void CreatePart(const Model& model, std::size_t index, Node& parent, std::vector<Node*>& nodes) {
  const Model::Part& part = model.Parts[index];
  Node& node = parent.CreateChild(part.Name);
  node.SetLocalPosition(part.Position);
  node.SetLocalRotation(part.Rotation);
  node.SetLocalScale(part.Scale);
  nodes[index] = &node;
  for (const std::size_t child : part.Children)
    CreatePart(model, child, node, nodes);
}

void AddRenderer(const Model& model, const Model::Part& part, Node& node, const std::vector<Node*>& nodes) {
  const Model::Shape& shape = model.Shapes[*part.Shape];
  // Blend shapes alone call for the skinned renderer too, even where the part has no skin.
  const bool deforms = part.Skin || !shape.Mesh->BlendShapes.empty();
  MeshRenderer& renderer = deforms ? node.Add<SkinnedMeshRenderer>() : node.Add<MeshRenderer>();
  renderer.Mesh = shape.Mesh;
  renderer.SetSharedMaterials(shape.Materials);
  if (!deforms) return;

  // The cast holds because the renderer was added as a SkinnedMeshRenderer exactly when deforms is
  // true.
  auto& skinned = static_cast<SkinnedMeshRenderer&>(renderer);
  for (std::size_t i = 0; i < shape.BlendShapeWeights.size(); ++i) {
    skinned.SetBlendShapeWeight(static_cast<int>(i), shape.BlendShapeWeights[i]);
  }
  if (!part.Skin) return;
  const Model::Skin& skin = model.Skins[*part.Skin];
  std::vector<Handle<Node>> bones;
  for (const std::size_t joint : skin.Joints)
    bones.emplace_back(nodes[joint]);
  skinned.SetSkeleton(std::move(bones), skin.InverseBindMatrices);
}

}  // namespace

std::shared_ptr<Model> Model::Decode(const AssetData& data) {
  return ReadGltf(data.Bytes);
}

void Model::CreateNodes(Node& parent) const {
  // An entry stays null for a part that no root leads to, and such a part gets no renderer.
  // Renderers wait until the hierarchy is complete because a skin's joints may be parts created
  // after the one that uses them.
  std::vector<Node*> nodes(Parts.size());
  for (const std::size_t root : Roots)
    CreatePart(*this, root, parent, nodes);
  for (std::size_t i = 0; i < Parts.size(); ++i) {
    if (nodes[i] && Parts[i].Shape) AddRenderer(*this, Parts[i], *nodes[i], nodes);
  }
}

}  // namespace tarvo
