#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/node.h"

namespace tarvo {

class RectTransform;

namespace TransformExtensions {

/// Joints by name; one that is missing is remembered too.
using JointCache = std::map<std::string, Handle<Node>>;

inline void Reset(Node& node) {
  node.ResetLocalTransform();
}
inline void SetLayerRecursive(Node& node, int layer) {
  node.SetLayerRecursively(layer);
}
/// A direct child of that name, or else the first match below each child in turn.
Node* FindInHierarchy(const Node& node, std::string_view name);
/// The product of the local scales from the root down, whatever the rotations.
Vec3 GetGlobalScale(const Node& node);
Vec3 GetParentScale(const Node& node);
/// On a mirrored character, "l_" and "r_" joints change places.
Node* GetCharacterJoint(const Node& node, std::string jointName, bool mirrored, JointCache* cache = nullptr);

}  // namespace TransformExtensions

namespace RectTransformExtensions {

/// Leaves a rectangle whose anchors coincide where it is on the screen.
void MovePivot(RectTransform& rect, Vec2 newPivot);

}  // namespace RectTransformExtensions

}  // namespace tarvo
