/*
 * Keeps a stack of overlay cameras, each copied from one base camera. A camera's place in the list
 * decides its draw depth, its height in the world and the number that ends its node's name, so
 * creating one appends it and deleting one places the later ones anew. The list holds handles, and
 * an entry whose camera is gone is skipped.
 */
#include "game/shell/screens/screen_cameras.h"

#include <fmt/core.h>

#include "engine/render/camera.h"
#include "game/shell/transitions/overlay_screen_background.h"

namespace tarvo {

void ScreenCameras::Describe(Fields& fields) {
  fields.Required("UICamera", UICamera);
  fields.Required("BaseOverlayCamera", BaseOverlayCamera);
}

OverlayScreenBackground* ScreenCameras::SnapshotBackground() const {
  return UICamera ? UICamera->Get<OverlayScreenBackground>() : nullptr;
}

Camera& ScreenCameras::CreateOverlayCamera(std::string_view name) {
  Camera& camera = Instantiate(BaseOverlayCamera, &GetNode());
  // The base camera may be switched off by `UIManager::ToggleTapParticle`, so the copy is switched
  // on for itself.
  camera.SetEnabled(true);
  camera.GetNode().SetActive(true);
  PlaceOverlayCamera(camera, name.empty() ? BaseOverlayCamera->GetNode().Name() : name,
                     std::ssize(overlayCameras));
  overlayCameras.emplace_back(camera);
  return camera;
}

void ScreenCameras::DeleteOverlayCamera(Camera* camera) {
  const auto found = std::ranges::find(overlayCameras, camera, &Handle<Camera>::Get);
  if (!camera || found == overlayCameras.end()) return;
  for (auto later = overlayCameras.erase(found); later != overlayCameras.end(); ++later) {
    if (!*later) continue;
    // "shop Camera - 2" is cut back to "shop Camera" at the last separator, so the old number does
    // not pile up before the new one.
    const std::string& name = (*later)->GetNode().Name();
    PlaceOverlayCamera(**later, name.substr(0, name.rfind(" - ")), later - overlayCameras.begin());
  }
  camera->SetEnabled(false);
  camera->GetNode().Destroy();
}

void ScreenCameras::PlaceOverlayCamera(Camera& camera, std::string_view name, int index) {
  // Index 2 gives depth 12 and a height of 1000.
  camera.Depth = static_cast<float>(OVERLAY_CAMERA_DEPTH + index);
  camera.GetNode().SetName(fmt::format("{} - {}", name, index));
  camera.GetNode().SetPosition(AXIS_UP * (index * CAMERA_TO_CAMERA_VERTICAL_SPACING));
}

}  // namespace tarvo
