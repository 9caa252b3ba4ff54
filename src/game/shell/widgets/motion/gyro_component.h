#pragma once

#include <functional>

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Tells its listeners how the device is tilted, in every frame. The sensor is on while anybody listens
/// anywhere.
class GyroComponent : public Component {
 public:
  /// The callback gets the acceleration, in g. Each owner listens once.
  void AddHandler(const Tracked& owner, std::function<void(Vec3)> callback);
  void RemoveHandler(const Tracked& owner);

  /// The listeners of all of them.
  static int UsageCount();

 protected:
  void Update() override;
  /// Its listeners no longer count.
  void OnDestroy() override;

 private:
  Event<Vec3> OnUpdate;
  int handlers = 0;
};

/// Shifts its node with the tilt of the device, for parallax. It follows each reading as it is, and goes back
/// to where it was when it is disabled.
class GyroPositionController : public Component {
 public:
  void Describe(Fields& fields) override;

  /// The `GyroComponent` beside it; one is added when there is none.
  GyroComponent& MyGyro();
  void UpdatePosition(Vec3 gyroPosition);

  float Intensity = 10;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Handle<GyroComponent> _myGyro;
  bool lockAxisX = false;
  bool lockAxisY = false;
  bool lockAxisZ = false;
  Vec3 BasePosition{0};
};

}  // namespace tarvo
