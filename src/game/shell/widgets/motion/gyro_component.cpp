#include "game/shell/widgets/motion/gyro_component.h"

#include "engine/os/device.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

struct GyroUsers {
  int UsageCount = 0;
};

void CountUsers(int change) {
  Device::Facts().GyroscopeEnabled = (Engine::Service<GyroUsers>().UsageCount += change) > 0;
}

/// Shifts its node with the tilt of the device, for parallax.
class GyroPositionController : public Component {
 public:
  void Describe(Fields& fields) override {
    fields.Optional("Intensity", Intensity);
    fields.Optional("lockAxisX", lockAxisX);
    fields.Optional("lockAxisY", lockAxisY);
    fields.Optional("lockAxisZ", lockAxisZ);
  }

 private:
  GyroComponent& MyGyro() { return GetNode().GetOrAdd<GyroComponent>(); }

  void OnEnable() override {
    BasePosition = GetNode().LocalPosition();
    MyGyro().AddHandler(*this, [this](Vec3 acceleration) { UpdatePosition(acceleration); });
  }

  void OnDisable() override {
    MyGyro().RemoveHandler(*this);
    GetNode().SetLocalPosition(BasePosition);
  }

  void UpdatePosition(Vec3 gyroPosition) {
    GetNode().SetLocalPosition(BasePosition +
                               gyroPosition * Intensity * Vec3(!lockAxisX, !lockAxisY, !lockAxisZ));
  }

  float Intensity = 10;
  bool lockAxisX = false;
  bool lockAxisY = false;
  bool lockAxisZ = false;
  Vec3 BasePosition{0};
};

const RegisterComponent<GyroComponent> GYRO("GyroComponent");
const RegisterComponent<GyroPositionController> POSITION_CONTROLLER("GyroPositionController");

}  // namespace

void GyroComponent::AddHandler(const Tracked& owner, std::function<void(Vec3)> callback) {
  OnUpdate.Subscribe(&owner, std::move(callback));
  CountUsers(1);
}

void GyroComponent::RemoveHandler(const Tracked& owner) {
  OnUpdate.Unsubscribe(&owner);
  CountUsers(-1);
}

void GyroComponent::Update() {
  if (Device::Facts().GyroscopeEnabled) OnUpdate.Raise(Device::Facts().Acceleration);
}

}  // namespace tarvo
