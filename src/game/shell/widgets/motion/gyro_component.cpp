/*
 * Passes the device's acceleration to listeners each frame and moves nodes by it. Each
 * `GyroComponent` counts its own listeners, and one count shared by all of them switches the
 * sensor on above zero and off at zero. Adding and removing must therefore stay paired, or the
 * sensor stays in the wrong state.
 */
#include "game/shell/widgets/motion/gyro_component.h"

#include "engine/os/device.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

const RegisterComponent<GyroComponent> GYRO("GyroComponent");
const RegisterComponent<GyroPositionController> POSITION_CONTROLLER("GyroPositionController");

struct GyroUsers {
  int UsageCount = 0;
};

void CountUsers(int change) {
  Device::Facts().GyroscopeEnabled = (Engine::Service<GyroUsers>().UsageCount += change) > 0;
}

}  // namespace

void GyroComponent::AddHandler(const Tracked& owner, std::function<void(Vec3)> callback) {
  OnUpdate.Subscribe(&owner, std::move(callback));
  ++handlers;
  CountUsers(1);
}

void GyroComponent::RemoveHandler(const Tracked& owner) {
  OnUpdate.Unsubscribe(&owner);
  --handlers;
  CountUsers(-1);
}

int GyroComponent::UsageCount() {
  return Engine::Service<GyroUsers>().UsageCount;
}

void GyroComponent::Update() {
  const DeviceFacts& device = Device::Facts();
  if (device.HasAccelerometer && device.GyroscopeEnabled) OnUpdate.Raise(device.Acceleration);
}

void GyroComponent::OnDestroy() {
  // Gives back whatever is still counted, and zeroes the field so that it cannot be given back
  // twice.
  CountUsers(-std::exchange(handlers, 0));
}

void GyroPositionController::Describe(Fields& fields) {
  fields.Optional("Intensity", Intensity);
  fields.Optional("lockAxisX", lockAxisX);
  fields.Optional("lockAxisY", lockAxisY);
  fields.Optional("lockAxisZ", lockAxisZ);
}

GyroComponent& GyroPositionController::MyGyro() {
  if (!_myGyro) _myGyro = GetNode().GetOrAdd<GyroComponent>();
  return *_myGyro;
}

void GyroPositionController::UpdatePosition(Vec3 gyroPosition) {
  // A locked axis becomes 0 and a free one 1, so the product drops the locked shifts.
  const Vec3 unlocked(!lockAxisX, !lockAxisY, !lockAxisZ);
  // The shift is added to the base and not to the current position, so readings do not pile up: at
  // intensity 10, a reading of 0.3 always means 3 units.
  GetNode().SetLocalPosition(BasePosition + gyroPosition * Intensity * unlocked);
}

void GyroPositionController::OnEnable() {
  BasePosition = GetNode().LocalPosition();
  MyGyro().AddHandler(*this, [this](Vec3 acceleration) { UpdatePosition(acceleration); });
}

void GyroPositionController::OnDisable() {
  // A gyro that died first has already let go of its listeners.
  if (_myGyro) _myGyro->RemoveHandler(*this);
  GetNode().SetLocalPosition(BasePosition);
}

}  // namespace tarvo
