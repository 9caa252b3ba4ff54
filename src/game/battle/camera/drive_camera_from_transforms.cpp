/*
 * Copies a pose and a field of view from two driver nodes onto the camera in `LateUpdate`; the
 * drivers are independent, so either may be unset and its part of the camera is left alone.
 */
#include "game/battle/camera/drive_camera_from_transforms.h"

#include "game/battle/camera/camera_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<DriveCameraFromTransforms> REGISTRATION("DriveCameraFromTransforms");

}  // namespace

void DriveCameraFromTransforms::Describe(Fields& fields) {
  fields.Optional("TransformDriver", TransformDriver);
  fields.Optional("FieldOfViewDriver", FieldOfViewDriver);
}

void DriveCameraFromTransforms::LateUpdate() {
  auto* camera = Get<Camera>();
  if (!camera) return;
  if (TransformDriver) {
    GetNode().SetPosition(TransformDriver->Position());
    GetNode().SetRotation(TransformDriver->Rotation());
  }
  if (FieldOfViewDriver) {
    // An angle of 0.4 gives 1, while 35 stays 35.
    camera->FieldOfView = std::max(CameraManager::MIN_FIELD_OF_VIEW, FieldOfViewDriver->LocalEuler().x);
  }
}

}  // namespace tarvo
