// The engine's mixer and the sound device that plays it. The device is opened only for a game in a window,
// and rests while the app is paused. Where there is none, the game runs silently.
#pragma once

#include <cstdint>

#include "engine/audio/mixer.h"
#include "engine/scene/handle.h"

namespace tarvo {

class Audio : public Tracked {
 public:
  static Mixer& GetMixer();

  Audio();
  ~Audio();

  /// False when the machine has no sound; the first time with a warning.
  bool OpenDevice();
  bool HasDevice() const { return device != 0; }

 private:
  void SetPaused(bool paused);

  Mixer mixer;
  std::uint32_t device = 0;
  bool hasWarned = false;
};

}  // namespace tarvo
