#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Makes the camera on its node follow two animated nodes: one for its pose, and one whose local X angle is
/// its field of view.
class DriveCameraFromTransforms : public Component {
 public:
  void Describe(Fields& fields) override;

  Handle<Node> TransformDriver;
  Handle<Node> FieldOfViewDriver;

 protected:
  void LateUpdate() override;
};

}  // namespace tarvo
