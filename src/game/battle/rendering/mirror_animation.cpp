/*
 * Reflects a model's local pose across x = 0 with the help of a name-matched list of its nodes.
 * One depth-first walk files nodes by their name without the side; blend shapes are paired by
 * suffix in a second search. Each pass then exchanges reflected placements between the two sides,
 * or reflects a lone node where it stands. Because each local transform is reflected, the
 * reflections add up to that of the whole model without any world-space arithmetic. Two passes
 * over a pose that no clip has rewritten in between would cancel out, apart from a prop's scale.
 */
#include "game/battle/rendering/mirror_animation.h"

#include "engine/render/skinned_mesh_renderer.h"

namespace tarvo {
namespace {

const RegisterComponent<MirrorAnimation> REGISTRATION("MirrorAnimation");

constexpr std::string_view VFX_PREFIX = "fx_";

struct Placement {
  Vec3 Position;
  Quat Rotation;
  Vec3 Scale;
};

// Negating y and z of the quaternion is the reflection across x = 0: a turn of 30 degrees about y
// becomes -30, while a turn about x stays as it is.
Placement MirrorImageOf(const Node& node) {
  Placement image{node.LocalPosition(), node.LocalRotation(), node.LocalScale()};
  image.Position.x = -image.Position.x;
  image.Rotation.y = -image.Rotation.y;
  image.Rotation.z = -image.Rotation.z;
  return image;
}

void Place(Node& node, const Placement& placement) {
  node.SetLocalPosition(placement.Position);
  node.SetLocalRotation(placement.Rotation);
  node.SetLocalScale(placement.Scale);
}

}  // namespace

// "l_hand" and "r_hand" both yield "hand" and so meet in one entry. Below a prop the prefix is
// kept, because nothing there changes sides.
std::string MirrorAnimation::TransformMirror::GetMapName(const std::string& name, bool isPropChild) {
  const bool hasSide = !isPropChild && (name.starts_with("l_") || name.starts_with("r_"));
  return hasSide ? name.substr(2) : name;
}

void MirrorAnimation::TransformMirror::Assign(Node& node, bool isPropChild) {
  if (!isPropChild && node.Name().starts_with("l_")) {
    left = node;
  } else if (!isPropChild && node.Name().starts_with("r_")) {
    right = node;
  } else {
    center = node;
  }
  IsProp = mapName.starts_with("prop_");
  IsPropChild = isPropChild && !IsProp;
}

void MirrorAnimation::TransformMirror::Mirror() const {
  if (IsPropChild) return;
  if (left && right) {
    // Taken before the left node is overwritten; otherwise the right node would get its own pose
    // back.
    const Placement imageOfLeft = MirrorImageOf(*left);
    Place(*left, MirrorImageOf(*right));
    Place(*right, imageOfLeft);
  } else if (center) {
    Place(*center, MirrorImageOf(*center));
  }
  // The absolute value makes the flip repeatable: 2 becomes -2 and stays -2 in the next frame,
  // even if no clip writes the scale. The negative x scale also reflects all that hangs below the
  // prop, so `IsPropChild` nodes are skipped above.
  if (center && IsProp) {
    const Vec3 scale = center->LocalScale();
    center->SetLocalScale({-std::abs(scale.x), scale.y, scale.z});
  }
}

void MirrorAnimation::BlendshapeMirror::Mirror() const {
  if (!renderer) return;
  const float first = renderer->GetBlendShapeWeight(index1);
  renderer->SetBlendShapeWeight(index1, renderer->GetBlendShapeWeight(index2));
  renderer->SetBlendShapeWeight(index2, first);
}

MirrorAnimation::MirrorMap MirrorAnimation::BuildMirrorMap(Node& root) {
  MirrorMap map;
  BuildTransformMap(root, false, map.transformMirrorMap);
  map.blendshapeMirrorMap = BuildBlendshapeMap(root);
  return map;
}

void MirrorAnimation::BuildTransformMap(Node& node, bool isPropChild, std::vector<TransformMirror>& outMap) {
  const std::string key = TransformMirror::GetMapName(node.Name(), isPropChild);
  if (node.Tag() == "NoMirror" || IsVfx(key)) return;

  auto entry = std::ranges::find(outMap, key, &TransformMirror::mapName);
  if (entry == outMap.end()) entry = outMap.insert(entry, {.mapName = key});
  entry->Assign(node, isPropChild);

  // Read before the recursion, whose insertions may reallocate the vector and leave `entry`
  // dangling.
  const bool holdsPropParts = isPropChild || entry->IsProp;
  for (Node* child : node.Children()) {
    BuildTransformMap(*child, holdsPropParts, outMap);
  }
}

std::vector<MirrorAnimation::BlendshapeMirror> MirrorAnimation::BuildBlendshapeMap(Node& root) {
  std::vector<BlendshapeMirror> pairs;
  // A mesh that is hidden now may be shown later, and the map is built only once.
  for (SkinnedMeshRenderer* renderer : root.GetAllInChildren<SkinnedMeshRenderer>(Search::IncludeInactive)) {
    for (int shape = 0; shape < renderer->BlendShapeCount(); ++shape) {
      std::string partnerName = renderer->BlendShapeName(shape);
      // A pair is entered from its left shape only. "Smile_L" looks for "Smile_R"; entering it
      // from both ends would swap the weights twice and change nothing.
      if (!partnerName.ends_with("_L")) continue;
      partnerName.back() = 'R';
      if (const auto partner = renderer->FindBlendShape(partnerName))
        pairs.push_back({renderer, shape, *partner});
    }
  }
  return pairs;
}

void MirrorAnimation::MirrorPose(const MirrorMap& map) {
  for (const TransformMirror& nodes : map.transformMirrorMap) {
    nodes.Mirror();
  }
  for (const BlendshapeMirror& shapes : map.blendshapeMirrorMap) {
    shapes.Mirror();
  }
}

bool MirrorAnimation::IsVfx(std::string_view name) {
  return name.starts_with(VFX_PREFIX);
}

void MirrorAnimation::MarkAsVfx(Node& effect) {
  if (!IsVfx(effect.Name())) effect.SetName(std::string(VFX_PREFIX) + effect.Name());
}

}  // namespace tarvo
