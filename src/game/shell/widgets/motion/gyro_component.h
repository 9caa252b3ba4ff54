#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Tells its listeners how the device is tilted, in every frame. The sensor is on while anybody listens
/// anywhere.
class GyroComponent : public Component {
 public:
  /// The callback gets the acceleration, in g.
  void AddHandler(const Tracked& owner, std::function<void(Vec3)> callback);
  void RemoveHandler(const Tracked& owner);

 private:
  void Update() override;

  Event<Vec3> OnUpdate;
};

}  // namespace tarvo
