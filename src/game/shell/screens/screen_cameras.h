#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "game/shell/singleton.h"

namespace tarvo {

class Camera;
class OverlayScreenBackground;

/// The cameras of the screen stack: the UI camera, which draws the primary screens and takes the still behind
/// an overlay, and the stack of overlay cameras, one for each open overlay, each drawn above the one before
/// and standing apart from it in the world. The battle's `CameraManager`, in the boot scene, is the one that
/// holds them, beside the cameras of a battle.
class ScreenCameras : public Singleton<ScreenCameras> {
 public:
  static constexpr float CAMERA_TO_CAMERA_VERTICAL_SPACING = 500;
  static constexpr int OVERLAY_CAMERA_DEPTH = 10;

  void Describe(Fields& fields) override;

  /// A new camera that draws above all earlier ones, from a place of its own in the world.
  Camera& CreateOverlayCamera(std::string_view name);
  /// Does nothing for a camera that is not in the stack.
  void DeleteOverlayCamera(Camera* camera);

  OverlayScreenBackground* SnapshotBackground() const;

  Handle<Camera> UICamera;
  Handle<Camera> BaseOverlayCamera;

 private:
  void PlaceOverlayCamera(Camera& camera, std::string_view name, int index);

  std::vector<Handle<Camera>> overlayCameras;
};

}  // namespace tarvo
