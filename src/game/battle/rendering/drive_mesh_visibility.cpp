/*
 * Compares its node's local x with the threshold on each late update, and switches the listed
 * renderers to match.
 */
#include "game/battle/rendering/drive_mesh_visibility.h"

#include "engine/render/renderer.h"

namespace tarvo {

const RegisterComponent<DriveMeshVisibility> REGISTRATION("DriveMeshVisibility");

void DriveMeshVisibility::Describe(Fields& fields) {
  fields.Optional("toggleObject", toggleObject);
  fields.Optional("threshold", threshold);
  fields.Optional("meshRenderers", meshRenderers);
}

void DriveMeshVisibility::LateUpdate() {
  // The comparison is strict: with a threshold of -0.005, an x of -0.01 shows the renderers and
  // -0.005 hides them.
  const bool isVisible = GetNode().LocalPosition().x < threshold;
  for (Renderer* renderer : meshRenderers) {
    if (!renderer) continue;
    if (toggleObject) {
      renderer->GetNode().SetActive(isVisible);
    } else {
      renderer->SetEnabled(isVisible);
    }
  }
}

}  // namespace tarvo
