#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Camera;

/// Scales an element that stands off the plane of a perspective canvas, so that it looks no larger or
/// smaller.
class PerspectiveCamCanvasScaler : public Component {
 public:
  void Describe(Fields& fields) override;

  void SetupParams();
  void SetScaleByZ();

 protected:
  void Start() override;
  void Update() override;

 private:
  Handle<Camera> viewCam;
  float canvasHeight = 0;
  bool refreshOnUpdate = false;
};

}  // namespace tarvo
