#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Camera;

/// Holds an arena's main camera for portrait and for landscape screens.
class ArenaCameraReference : public Component {
 public:
  void Describe(Fields& fields) override;

  Camera* MainCam() const;

 private:
  Handle<Camera> mainMobileCam;
  Handle<Camera> mainLandscapeCam;
};

}  // namespace tarvo
