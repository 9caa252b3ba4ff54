#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class CharacterRim;

/// An arena decoration that now and then swells like a flash, and lights the rim of the characters with it.
class CameraFlash : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void Start() override;

 private:
  Routine KeepFlashing();
  Routine Flash(float peak);

  float delay = 0.25f;
  Handle<CharacterRim> sceneRim;
  float frequency = 0.5f;  // The chance of a flash at each attempt.
  float speed = 0.1f;      // Seconds to rise, and again to fall.
  float amplitudeMin = 3;
  float amplitudeMax = 3.5f;
  float rimMult = 0.1f;
};

}  // namespace tarvo
