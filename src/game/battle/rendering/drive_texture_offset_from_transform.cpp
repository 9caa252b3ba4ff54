/*
 * Copies a node's local x and y into a texture offset on each update.
 */
#include "game/battle/rendering/drive_texture_offset_from_transform.h"

#include "engine/render/renderer.h"

namespace tarvo {

const RegisterComponent<DriveTextureOffsetFromTransform> REGISTRATION("DriveTextureOffsetFromTransform");

void DriveTextureOffsetFromTransform::Describe(Fields& fields) {
  fields.Optional("drivenRenderer", drivenRenderer);
  fields.Optional("texturePropertyName", texturePropertyName);
  fields.Optional("sourceTransform", sourceTransform);
}

void DriveTextureOffsetFromTransform::Start() {
  if (drivenRenderer) material = drivenRenderer->MaterialInstance();
}

void DriveTextureOffsetFromTransform::Update() {
  // Does nothing unless material, node and property name are all there. The offset is replaced,
  // not added to: (0.25, 0.5, 3) gives (0.25, 0.5).
  if (material && sourceTransform && !texturePropertyName.empty())
    material->SetTextureOffset(texturePropertyName, Vec2(sourceTransform->LocalPosition()));
}

}  // namespace tarvo
