/*
 * Writes the chosen parts of a node's transform again on each LateUpdate, over whatever moved it
 * before.
 */
#include "game/battle/effects/enforce_transform.h"

#include "game/shell/utils/transform_extensions.h"

namespace tarvo {

const RegisterComponent<EnforceTransform> REGISTRATION("EnforceTransform");

void EnforceTransform::Describe(Fields& fields) {
  fields.Optional("enforcePosition", enforcePosition);
  fields.Optional("position", position);
  fields.Optional("enforceRotation", enforceRotation);
  fields.Optional("rotation", rotation);
  fields.Optional("enforceScale", enforceScale);
  fields.Optional("scale", scale);
}

void EnforceTransform::LateUpdate() {
  Node& node = GetNode();
  if (enforcePosition) node.SetPosition(position);
  if (enforceRotation) node.SetEuler(rotation);
  if (!enforceScale) return;
  // Only the local scale can be set, so the parents' share is divided out: scale 1 below a parent
  // of scale 2 needs 0.5.
  const Vec3 inherited = node.Parent() ? TransformExtensions::GetParentScale(node) : Vec3(1);
  // A zero on one axis would mean dividing by zero, so the local scale then stays as it is.
  if (inherited.x * inherited.y * inherited.z != 0) node.SetLocalScale(scale / inherited);
}

}  // namespace tarvo
