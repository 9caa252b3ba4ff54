#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Holds its node's position, rotation or scale in the world, whatever its parents do.
class EnforceTransform : public Component {
 public:
  void Describe(Fields& fields) override;

  bool enforcePosition = false;
  Vec3 position{0};
  bool enforceRotation = false;
  /// Euler angles.
  Vec3 rotation{0};
  bool enforceScale = false;
  Vec3 scale{1};

 private:
  void LateUpdate() override;
};

}  // namespace tarvo
