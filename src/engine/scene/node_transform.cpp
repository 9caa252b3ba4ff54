/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * up the chain. Setters mark the cached world matrix stale for the node and all below, and
 * `LocalToWorld` rebuilds it when it is next read. World setters convert to local values through
 * the parent first. Mirroring from negative scales is handled apart, since a quaternion cannot
 * express it.
 */
#include "engine/scene/node.h"

namespace tarvo {
namespace {

/// A mirrored parent shows its children's rotations mirrored. Applying this twice changes nothing.
Quat Mirrored(const Quat& rotation, Vec3 parentScale) {
  const Vec3 sign(parentScale.x < 0 ? -1 : 1, parentScale.y < 0 ? -1 : 1, parentScale.z < 0 ? -1 : 1);
  // Below a parent scaled (-1, 1, 1), the Y and Z parts flip sign, so a turn of 30 degrees about Y
  // appears as -30.
  return {rotation.w, rotation.x * sign.y * sign.z, rotation.y * sign.x * sign.z,
          rotation.z * sign.x * sign.y};
}

Vec3 ScaleProduct(const Node& node) {
  return node.Parent() ? ScaleProduct(*node.Parent()) * node.LocalScale() : node.LocalScale();
}

Quat ToLocalRotation(const Quat& world, const Node* parent) {
  // Reverses `Rotation`: the parent's turn is removed first, then the mirroring is undone by
  // applying it again.
  return parent ? Mirrored(glm::inverse(parent->Rotation()) * world, ScaleProduct(*parent)) : world;
}

}  // namespace

void Node::SetLocalPosition(Vec3 value) {
  // Setting the same position again runs no component hooks.
  if (localPosition == value) return;
  localPosition = value;
  InvalidateWorldMatrix();
  // An index, not an iterator, since a hook may add components and reallocate the list.
  for (std::size_t i = 0; i < components.size(); ++i) {
    components[i]->OnLocalPositionChanged();
  }
}

void Node::SetLocalRotation(const Quat& value) {
  // Keeps rounding errors from building up over repeated `Rotate` calls.
  localRotation = glm::normalize(value);
  InvalidateWorldMatrix();
}

void Node::SetLocalScale(Vec3 value) {
  localScale = value;
  InvalidateWorldMatrix();
}

void Node::ResetLocalTransform() {
  SetLocalPosition(Vec3(0));
  SetLocalRotation(NO_ROTATION);
  SetLocalScale(Vec3(1));
}

Quat Node::Rotation() const {
  return parent ? parent->Rotation() * Mirrored(localRotation, ScaleProduct(*parent)) : localRotation;
}

Vec3 Node::WorldScale() const {
  // With the rotation taken out, the scale is left on the diagonal; anything off it is skew, which
  // is ignored.
  const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(Rotation())) * glm::mat3(LocalToWorld());
  return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

void Node::SetPosition(Vec3 value) {
  SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

void Node::SetRotation(const Quat& value) {
  SetLocalRotation(ToLocalRotation(value, parent));
}

// Tells no component of the new position: `OnParentChanged` follows.
void Node::PlaceInWorld(Vec3 position, const Quat& rotation, Vec3 scale) {
  localPosition = parent ? parent->InverseTransformPoint(position) : position;
  SetRotation(rotation);
  // At scale one, `WorldScale` measures what the parents contribute. If that is 2 and the wanted
  // scale is 3, the local scale becomes 1.5.
  SetLocalScale(Vec3(1));
  const Vec3 inherited = WorldScale();
  for (int axis = 0; axis < 3; ++axis) {
    // Below a parent flattened to 0 no local scale can restore the size, so the wanted value is
    // stored undivided.
    if (inherited[axis] != 0) scale[axis] /= inherited[axis];
  }
  SetLocalScale(scale);
}

void Node::RotateAround(Vec3 worldPoint, Vec3 worldAxis, float degrees) {
  const Quat turn = AngleAxis(degrees, worldAxis);
  SetPosition(worldPoint + turn * (Position() - worldPoint));
  SetRotation(turn * Rotation());
}

void Node::LookAt(Vec3 worldPoint, Vec3 up) {
  // A target at the node's own position gives no direction, so the rotation is left alone.
  if (worldPoint != Position()) SetRotation(LookRotation(worldPoint - Position(), up));
}

const Mat4& Node::LocalToWorld() const {
  if (worldMatrixIsStale) {
    worldMatrix = ComposeMatrix(localPosition, localRotation, localScale);
    if (parent) worldMatrix = parent->LocalToWorld() * worldMatrix;
    worldMatrixIsStale = false;
  }
  return worldMatrix;
}

Mat4 Node::WorldToLocal() const {
  // Undone step by step, so that one flattened axis (a common scale for interface nodes) spoils no other.
  Vec3 inverseScale(0);
  for (int axis = 0; axis < 3; ++axis) {
    if (localScale[axis] != 0) inverseScale[axis] = 1 / localScale[axis];
  }
  const Quat inverseRotation = glm::conjugate(localRotation);
  // Inverts the local transform in reverse order: offset, rotation, then scale. A scale of (2, 4,
  // 0) is undone by (0.5, 0.25, 0), where a general matrix inverse would divide by a zero
  // determinant.
  const Mat4 parentToLocal = ComposeMatrix(Vec3(0), NO_ROTATION, inverseScale) *
                             ComposeMatrix(inverseRotation * -localPosition, inverseRotation, Vec3(1));
  return parent ? parentToLocal * parent->WorldToLocal() : parentToLocal;
}

void Node::InvalidateWorldMatrix() {
  // Rebuilding a matrix rebuilds its ancestors' too, so no fresh node ever sits below a stale one.
  if (worldMatrixIsStale) return;  // Then so is everything below.
  worldMatrixIsStale = true;
  for (const auto& child : children) {
    child->InvalidateWorldMatrix();
  }
}

}  // namespace tarvo
