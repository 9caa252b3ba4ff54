// Stereo sound in memory, and the few things that the score converter does to it.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/assets/sound_bank.h"

namespace tarvo {

inline size_t FramesIn(double seconds) {
  return static_cast<size_t>(seconds * SAMPLE_RATE + 0.5);
}

struct Recording {
  std::vector<glm::vec2> Frames;

  /// Makes it at least this long.
  void Extend(size_t frames);
  void Add(const Recording& other, glm::vec2 gain = glm::vec2(1));
  void Scale(float gain);

  /// Lays what rings on past the end over the beginning, so that the end runs into it without a seam.
  void WrapInto(size_t frames);

  /// Drops the inaudible end and fades out what is left.
  void TrimTail();

  float Peak() const;

  /// The root mean square of its louder moments: close to how loud it seems, however sparse it is.
  float Loudness() const;

  std::string ToOgg() const;
};

}  // namespace tarvo
