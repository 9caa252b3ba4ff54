// One playing of an event. The mixer owns it and guards it with its lock.
#pragma once

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/sound_bank.h"
#include "engine/audio/ogg_stream.h"

namespace tarvo {

using SoundParameters = std::map<std::string, float, std::less<>>;

class Voice {
 public:
  /// `speed` is the playback rate, 1 for the recorded pitch.
  Voice(std::shared_ptr<const SoundEvent> event, SoundParameters parameters, float speed);

  const SoundEvent& Event() const { return *event; }
  bool IsStopping() const { return fadePerFrame > 0; }
  bool HasEnded() const { return ended; }

  /// Falls silent over `seconds` and ends. Even 0 takes a few milliseconds, which spares a click.
  void Stop(float seconds);

  /// Overwrites `frames` with the next stretch of sound.
  void Render(std::span<glm::vec2> frames);

  SoundParameters Parameters;

 private:
  struct Layer {
    OggStream Stream;
    float Gain;
    float TargetGain;
  };

  float TargetGain(const SoundLayer& layer) const;
  glm::vec2 ReadFrame();

  std::shared_ptr<const SoundEvent> event;
  std::vector<Layer> layers;  // Opened by the first Render, so that a silent game decodes nothing.
  float speed;
  float fraction = 1;  // How far the output is from `previous` to `next`.
  glm::vec2 previous{0};
  glm::vec2 next{0};
  float fade = 1;
  float fadePerFrame = 0;
  bool ended = false;
};

}  // namespace tarvo
