#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "game/battle/camera/camera_parameters.h"
#include "game/shell/screens/screen_cameras.h"

namespace tarvo {

/// Owns the game's cameras: those of the screen stack (`ScreenCameras`), and the main camera of a battle with
/// the secondary cameras that copy its moves.
class CameraManager : public ScreenCameras {
 public:
  /// Empty when no scene holds one.
  static Handle<CameraManager> instance() { return ScreenCameras::instance().As<CameraManager>(); }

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

  /// Shakes the main and the named cameras.
  void UpdateOffset(Vec3 position);
  /// Moves the main camera to the driver and then follows it; the local X angle of `fovDriver` is the field
  /// of view. With no driver the camera returns to its rest pose.
  void SetDriver(Node* driver, Node* fovDriver, float transitionTime);

  Handle<Camera> BackCamera;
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
  CameraSnapshot DriverPose() const;
  Routine Transition(CameraSnapshot from, CameraSnapshot to, float transitionTime);
  void MoveCameras(const CameraSnapshot& pose);

  std::map<std::string, Handle<Camera>> cameras;
  std::vector<Handle<Camera>> secondaryCameras;
  CameraSnapshot currentCameraSnapshot;
  bool allowDrivers = false;
  RoutineHandle snapshotTransitionRoutine;
};

}  // namespace tarvo
