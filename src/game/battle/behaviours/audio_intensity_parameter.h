#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class AudioEmitter;

/// Raises the "Intensity" of an emitter's sound once, a set time after the battle is ready.
class AudioIntensityParameter : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  static constexpr float Intensity = 1;

  void Update() override;

  Handle<AudioEmitter> emitter;
  float TriggerTimeSec = 0;
  float CurrentTime = 0;
  bool Triggered = false;
};

}  // namespace tarvo
