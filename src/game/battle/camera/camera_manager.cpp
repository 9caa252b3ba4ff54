/*
 * Keeps the battle's cameras by name and moves the current one, with the secondary ones in step,
 * along a driver node. SetDriver starts a timed transition to the driver's pose; when that ends,
 * LateUpdate follows the driver frame by frame. Without a driver the transition leads back to the
 * stored snapshot, which is renewed when a main camera is added or the current camera gets new
 * parameters. A new scene or a reused arena clears the cameras and returns to the UI camera.
 */
#include "game/battle/camera/camera_manager.h"

#include "game/shell/screens/scene_loader.h"

namespace tarvo {
namespace {

const RegisterComponent<CameraManager> REGISTRATION("CameraManager");

}  // namespace

CameraManager::CameraSnapshot CameraManager::CameraSnapshot::Of(const Camera& camera) {
  return {camera.GetNode().Position(), camera.GetNode().Rotation(), camera.FieldOfView};
}

void CameraManager::CameraSnapshot::ApplyTo(Camera& camera) const {
  camera.GetNode().SetPosition(Position);
  camera.GetNode().SetRotation(Rotation);
  camera.FieldOfView = FieldOfView;
}

void CameraManager::Describe(Fields& fields) {
  ScreenCameras::Describe(fields);
  fields.Required("BackCamera", BackCamera);
}

void CameraManager::OnCreate() {
  ScreenCameras::OnCreate();
  CurrentCamera = UICamera;
  Offset = GetNode().CreateChild("Offset");
}

void CameraManager::OnEnable() {
  SceneLoader& loader = *SceneLoader::instance();
  loader.onSceneLoadStarted.Subscribe(this, &CameraManager::Cleanup);
  loader.onArenaReused.Subscribe(this, &CameraManager::Cleanup);
}

void CameraManager::OnDisable() {
  // The loader may be gone before this component, for instance at shutdown, so it is not fetched
  // unchecked.
  if (!SceneLoader::exists()) return;
  SceneLoader::instance()->onSceneLoadStarted.Unsubscribe(this);
  SceneLoader::instance()->onArenaReused.Unsubscribe(this);
}

void CameraManager::AddMainCamera(Camera& camera) {
  CurrentCamera = camera;
  camera.GetNode().SetParent(Offset);
  // The key comes from the camera's address, not from its node's name, so RemoveCamera does not
  // find it under that name.
  cameras[std::to_string(std::hash<Camera*>()(&camera))] = camera;
  currentCameraSnapshot = CameraSnapshot::Of(camera);
}

void CameraManager::SetupAnimTestBedCamera() {
  if (const Camera* main = Camera::Main()) currentCameraSnapshot = CameraSnapshot::Of(*main);
}

Camera& CameraManager::AddCamera(std::string name, const std::optional<CameraParameters>& parameters,
                                 bool isAnimTest) {
  return AddCamera(Node::Create(std::move(name)).Add<Camera>(), parameters, isAnimTest);
}

Camera& CameraManager::AddCamera(Camera& camera, const std::optional<CameraParameters>& parameters,
                                 bool isAnimTest) {
  camera.GetNode().SetParent(Offset);
  camera.GetNode().ResetLocalTransform();
  // A second camera with the same name takes over the entry, and the first can then no longer be
  // removed by name.
  cameras[camera.GetNode().Name()] = camera;
  // Parameters passed in win over those authored on the camera. With neither, it stays at the
  // origin of the offset node with its own lens settings.
  if (parameters) {
    SetCameraParameters(&camera, *parameters);
  } else if (const auto* authored = camera.Get<CameraParametersComp>()) {
    SetCameraParameters(&camera, authored->CreateCameraParameters(isAnimTest));
  }
  return camera;
}

void CameraManager::SetCameraParameters(Camera* camera, const CameraParameters& parameters) {
  if (!camera) return;
  camera->GetNode().SetLocalPosition(parameters.position);
  camera->GetNode().SetLocalEuler(parameters.rotation);
  camera->Orthographic = parameters.orthographic;
  camera->OrthographicSize = parameters.orthographicSize;
  camera->FieldOfView = parameters.fov;
  camera->NearPlane = parameters.nearPlane;
  camera->FarPlane = parameters.farPlane;
  camera->Viewport = parameters.viewportRect;
  camera->CullingMask = parameters.cullingMask;
  camera->ClearFlags = parameters.clearFlags;
  camera->Depth = static_cast<float>(parameters.Depth);
  camera->BackgroundColor = parameters.BackgroundColor;
  // Without this, a later SetDriver without a driver would return to the pose from before the
  // change.
  if (camera == CurrentCamera) currentCameraSnapshot = CameraSnapshot::Of(*camera);
}

void CameraManager::RemoveCamera(const std::string& name) {
  // This has to come before the entry is extracted, since it looks the camera up by the same name.
  RemoveCameraFromSecondary(name);
  const auto entry = cameras.extract(name);
  // The entry is empty for an unknown name, and its handle is empty when the camera has already
  // been destroyed.
  if (entry && entry.mapped()) entry.mapped()->GetNode().Destroy();
}

void CameraManager::Cleanup() {
  CurrentCamera = UICamera;
  // What was left of a transition would carry the UI camera off to the pose of a battle.
  snapshotTransitionRoutine.Stop();
  // Walks over a copy, because RemoveCamera takes entries out of the real map and would invalidate
  // the loop's iterator and the name it is passed.
  for (const auto& [name, camera] : std::map(cameras)) {
    RemoveCamera(name);
  }
}

void CameraManager::SetCurrentCameraState(bool active, bool includeSecondary) {
  if (CurrentCamera) CurrentCamera->GetNode().SetActive(active);
  if (includeSecondary) SetSecondaryCamerasState(active);
}

void CameraManager::SetSecondaryCamerasState(bool active) {
  for (const auto& camera : secondaryCameras) {
    if (camera) camera->GetNode().SetActive(active);
  }
}

void CameraManager::SetCameraAsSecondary(const std::string& name) {
  // The check keeps the index operator from adding an empty entry for an unknown name. A camera
  // that is added twice is also listed twice, and removal takes out both.
  if (cameras.contains(name)) secondaryCameras.push_back(cameras[name]);
}

void CameraManager::RemoveCameraFromSecondary(const std::string& name) {
  if (cameras.contains(name)) std::erase(secondaryCameras, cameras[name].Get());
}

void CameraManager::UpdateOffset(Vec3 position) {
  Offset->SetPosition(position);
}

void CameraManager::SetDriver(Node* driver, Node* fovDriver, float transitionTime) {
  // Two transitions at once would both write the camera's pose in every frame.
  snapshotTransitionRoutine.Stop();
  TransDriver = driver;
  FovDriver = fovDriver;
  // The target is the driver's pose at this moment. If the driver moves during the transition, the
  // camera catches up with it in the first LateUpdate after the end.
  const CameraSnapshot to = driver ? DriverPose() : currentCameraSnapshot;
  snapshotTransitionRoutine =
      StartRoutine(Transition(CameraSnapshot::Of(*CurrentCamera), to, transitionTime));
}

CameraManager::CameraSnapshot CameraManager::DriverPose() const {
  // The field of view is read from the x angle of the second driver's local rotation, so an angle
  // of 40 means a field of view of 40. Without that driver the current value is kept.
  return {TransDriver->Position(), TransDriver->Rotation(),
          FovDriver ? FovDriver->LocalEuler().x : CurrentCamera->FieldOfView};
}

Routine CameraManager::Transition(CameraSnapshot from, CameraSnapshot to, float transitionTime) {
  // Keeps LateUpdate from pulling the cameras onto the driver while they are still on their way.
  allowDrivers = false;
  // A quaternion and its negative are the same rotation, so the flip changes only the path, not
  // the final pose.
  if (glm::dot(from.Rotation, to.Rotation) < 0) to.Rotation = -to.Rotation;  // The shorter way round.
  // A time of 0 or less starts at 1 and skips the loop, which also avoids the division by it. With
  // 0.5 seconds and frames of 0.1, t grows by 0.2 a frame.
  for (float t = transitionTime > 0 ? 0 : 1; t < 1;) {
    // A linear blend of two rotations is shorter than a unit quaternion, so it is normalized
    // before use.
    MoveCameras({Lerp(from.Position, to.Position, t), glm::normalize(Lerp(from.Rotation, to.Rotation, t)),
                 std::max(MIN_FIELD_OF_VIEW, Lerp(from.FieldOfView, to.FieldOfView, t))});
    t += Time::DeltaTime() / transitionTime;
    co_await NextFrame();
  }
  // The loop stops before t reaches 1, so the exact target is set here.
  MoveCameras({to.Position, to.Rotation, std::max(MIN_FIELD_OF_VIEW, to.FieldOfView)});
  allowDrivers = true;
}

void CameraManager::LateUpdate() {
  // Following needs both drivers. With only the first, the camera stays where the transition left
  // it.
  if (allowDrivers && TransDriver && FovDriver) MoveCameras(DriverPose());
}

void CameraManager::MoveCameras(const CameraSnapshot& pose) {
  if (CurrentCamera) pose.ApplyTo(*CurrentCamera);
  for (const auto& camera : secondaryCameras) {
    if (camera) pose.ApplyTo(*camera);
  }
}

}  // namespace tarvo
