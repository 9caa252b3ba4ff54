/*
 * Gives a renderer or an image a material of its own, then writes the animated float into it when
 * the value changes.
 */
#include "game/battle/rendering/animate_material_property_float.h"

#include "engine/render/renderer.h"
#include "engine/ui/image.h"

namespace tarvo {

const RegisterComponent<AnimateMaterialPropertyFloat> REGISTRATION("AnimateMaterialPropertyFloat");

void AnimateMaterialPropertyFloat::Describe(Fields& fields) {
  fields.Optional("value", value);
  fields.Optional("propertyName", propertyName);
  fields.Optional("rendererWithMaterial", rendererWithMaterial);
  fields.Optional("imageWithMaterial", imageWithMaterial);
}

void AnimateMaterialPropertyFloat::OnCreate() {
  // The renderer wins when both are set.
  if (rendererWithMaterial) {
    material = rendererWithMaterial->MaterialInstance();
  } else if (imageWithMaterial && imageWithMaterial->GetMaterial()) {
    // Other images may share this material, so a clone takes its place.
    material = imageWithMaterial->GetMaterial()->Clone();
    imageWithMaterial->SetMaterial(material);
  }
}

void AnimateMaterialPropertyFloat::Update() {
  if (!material || value == lastValue || !material->HasProperty(propertyName)) return;
  material->SetFloat(propertyName, value);
  // Updated only after a write, so a missing property is tried again.
  lastValue = value;
}

}  // namespace tarvo
