/*
 * Walks the node tree by recursion, down to find a name and up to multiply scales. The joint
 * lookup adds mirroring and a cache to that search.
 */
#include "game/shell/utils/transform_extensions.h"

#include "base/strings.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {

Node* TransformExtensions::FindInHierarchy(const Node& node, std::string_view name) {
  if (Node* child = node.Find(name)) return child;
  for (int i = 0; i < node.ChildCount(); ++i) {
    if (Node* found = FindInHierarchy(node.Child(i), name)) return found;
  }
  return nullptr;
}

Vec3 TransformExtensions::GetGlobalScale(const Node& node) {
  return node.LocalScale() * GetParentScale(node);
}

Vec3 TransformExtensions::GetParentScale(const Node& node) {
  // Above the root a scale of one ends the recursion.
  return node.Parent() ? GetGlobalScale(*node.Parent()) : Vec3(1);
}

Node* TransformExtensions::GetCharacterJoint(const Node& node, std::string jointName, bool mirrored,
                                             JointCache* cache) {
  const std::string side = ToLower(jointName.substr(0, 2));
  // "l_hand" becomes "r_hand" before the cache is asked, so mirrored and plain lookups can share a
  // cache.
  if (mirrored && (side == "l_" || side == "r_")) jointName[0] = side == "l_" ? 'r' : 'l';
  if (!cache) return FindInHierarchy(node, jointName);

  // The key is the name alone, so a cache must serve only one root node.
  const auto [entry, isNew] = cache->try_emplace(jointName);
  if (isNew) entry->second = FindInHierarchy(node, jointName);
  return entry->second;
}

void RectTransformExtensions::MovePivot(RectTransform& rect, Vec2 newPivot) {
  // Moving the pivot's x from 0 to 0.5 on a width of 200 shifts the position by 100.
  const Vec2 shift = (newPivot - rect.Pivot()) * rect.SizeDelta();
  rect.SetPivot(newPivot);
  rect.SetAnchoredPosition(rect.AnchoredPosition() + shift);
}

}  // namespace tarvo
