#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "game/battle/camera/camera_parameters.h"
#include "game/shell/singleton.h"

namespace tarvo {

class OverlayScreenBackground;

/// Owns the game's cameras: the UI camera, the stack of overlay cameras, and the main camera of a battle with
/// the secondary cameras that copy its moves.
class CameraManager : public Singleton<CameraManager> {
 public:
  static constexpr float CAMERA_TO_CAMERA_VERTICAL_SPACING = 500;
  static constexpr int OVERLAY_CAMERA_DEPTH = 10;
  static constexpr int PostEffectsCameraDepth = 20;
  static constexpr int OverlayVfxCameraDepth = 50;
  static constexpr float MIN_FIELD_OF_VIEW = 1;

  /// A pose in the world.
  struct CameraSnapshot {
    static CameraSnapshot Of(const Camera& camera);
    void ApplyTo(Camera& camera) const;

    Vec3 Position{0};
    Quat Rotation = NO_ROTATION;
    float FieldOfView = 60;
  };

  void Describe(Fields& fields) override;

  /// Makes the camera current, with its present pose as the one to return to.
  void AddMainCamera(Camera& camera);
  /// Takes the pose to return to from the scene's main camera.
  void SetupAnimTestBedCamera();
  /// Registers a camera under its node's name. Without parameters, its `CameraParametersComp` serves.
  Camera& AddCamera(Camera& camera, const std::optional<CameraParameters>& parameters,
                    bool isAnimTest = false);
  Camera& AddCamera(std::string name, const std::optional<CameraParameters>& parameters,
                    bool isAnimTest = false);
  void SetCameraParameters(Camera* camera, const CameraParameters& parameters);
  void RemoveCamera(const std::string& name);
  /// Destroys the registered cameras and makes the UI camera current. Every scene load does this.
  void Cleanup();

  void ActivateCurrentCamera(bool includeSecondary) { SetCurrentCameraState(true, includeSecondary); }
  void DeactivateCurrentCamera(bool includeSecondary) { SetCurrentCameraState(false, includeSecondary); }
  void SetSecondaryCamerasState(bool active);
  void SetCameraAsSecondary(const std::string& name);
  void RemoveCameraFromSecondary(const std::string& name);

  /// A new camera that draws above all earlier ones, from a place of its own in the world.
  Camera& CreateOverlayCamera(std::string_view name);
  /// Does nothing for a camera that is not in the stack.
  void DeleteOverlayCamera(Camera* camera);

  /// Shakes the main and the named cameras.
  void UpdateOffset(Vec3 position);
  /// Moves the main camera to the driver and then follows it; the local X angle of `fovDriver` is the field
  /// of view. With no driver the camera returns to its rest pose.
  void SetDriver(Node* driver, Node* fovDriver, float transitionTime);

  OverlayScreenBackground* SnapshotBackground() const;

  Handle<Camera> UICamera;
  Handle<Camera> BackCamera;
  Handle<Camera> BaseOverlayCamera;
  Handle<Camera> CurrentCamera;
  Handle<Node> Offset;
  Handle<Node> TransDriver;
  Handle<Node> FovDriver;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void SetCurrentCameraState(bool active, bool includeSecondary);
  void PlaceOverlayCamera(Camera& camera, std::string_view name, int index);
  CameraSnapshot DriverPose() const;
  Routine Transition(CameraSnapshot from, CameraSnapshot to, float transitionTime);
  void MoveCameras(const CameraSnapshot& pose);

  std::map<std::string, Handle<Camera>> cameras;
  std::vector<Handle<Camera>> secondaryCameras;
  std::vector<Handle<Camera>> overlayCameras;
  CameraSnapshot currentCameraSnapshot;
  bool allowDrivers = false;
  RoutineHandle snapshotTransitionRoutine;
};

}  // namespace tarvo
