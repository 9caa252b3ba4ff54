/*
 * Makes one shadow for each joint that Init finds, then moves it under that joint on every update.
 * Until Init has run there is nothing to move.
 */
#include "game/battle/rendering/character_shadow.h"

namespace tarvo {

const RegisterComponent<CharacterShadow> REGISTRATION("CharacterShadow");

void CharacterShadow::Describe(Fields& fields) {
  fields.Optional("shadowAssignments", shadowAssignments);
  fields.Optional("shadowTemplate", shadowTemplate);
  fields.Optional("lockRotation", lockRotation);
}

void CharacterShadow::OnCreate() {
  if (shadowTemplate) shadowTemplate->SetActive(false);
}

void CharacterShadow::Init(const Node& characterRoot, bool isLocal, float scale) {
  localMode = isLocal;
  localScale = scale;
  if (!shadowTemplate) return;
  for (auto& [jointName, joint, shadow] : shadowAssignments) {
    // Init may run again for another model, so the old shadow goes first, even if the new model
    // lacks the joint.
    if (shadow) shadow->DestroyNow();
    joint = characterRoot.Find(jointName);
    if (!joint) continue;
    shadow = Instantiate(*shadowTemplate, &GetNode());
    shadow->ResetLocalTransform();
    shadow->SetActive(true);
  }
}

void CharacterShadow::Update() {
  for (const auto& [jointName, joint, shadow] : shadowAssignments) {
    if (!joint || !shadow) continue;
    const auto onFloor = [](Vec3 point) { return Vec3(point.x, Y_OFFSET, point.z); };
    if (localMode) {
      // Flattened in this node's own space: a joint at local (0.2, 0.9, 0.1) puts its shadow at
      // (0.2, 0.001, 0.1).
      shadow->SetLocalPosition(onFloor(GetNode().InverseTransformPoint(joint->Position())));
    } else {
      shadow->SetPosition(onFloor(joint->Position()));
    }
    if (lockRotation) shadow->SetRotation(NO_ROTATION);
    shadow->SetLocalScale(localMode ? Vec3(localScale) : joint->WorldScale());
  }
}

}  // namespace tarvo
