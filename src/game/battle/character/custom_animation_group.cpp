/*
 * Names the stored fields of the animation data, which nests as group, anim object, path and
 * curve. Curves refer to properties by index, so the order of the name lists matters.
 */
#include "game/battle/character/custom_animation_group.h"

namespace tarvo {

void CustomCurveData::Describe(Fields& fields) {
  fields.Optional("PropertyNameId", PropertyNameId);
  fields.Optional("MirrorPropertyNameId", MirrorPropertyNameId);
  fields.Optional("Type", Type);
  fields.Optional("Curve", Curve);
}

void CustomAnimPathData::Describe(Fields& fields) {
  fields.Optional("MirrorPathId", MirrorPathId);
  fields.Optional("IsProp", IsProp);
  fields.Optional("IsPropChild", IsPropChild);
  fields.Optional("Curves", Curves);
}

void CustomAnimObject::Describe(Fields& fields) {
  fields.Optional("AdditiveTo", AdditiveTo);
  fields.Optional("PathNames", PathNames);
  fields.Optional("PropertyNames", PropertyNames);
  fields.Optional("Paths", Paths);
}

void CustomAnimationGroup::Describe(Fields& fields) {
  fields.Optional("MirrorExclusionPaths", MirrorExclusionPaths);
  // Entry n here belongs to entry n of AnimObjects, so both lists must keep the same order and
  // length.
  fields.Optional("AnimTypes", AnimTypes);
  fields.Optional("AnimObjects", AnimObjects);
}

}  // namespace tarvo
