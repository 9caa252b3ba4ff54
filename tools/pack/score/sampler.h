// Plays melodies on the instruments of the system's sound font. Each conversion has its own.
#pragma once

#include <memory>
#include <vector>

#include "pack/score/recording.h"
#include "pack/score/score.h"

namespace tarvo {

class Sampler {
 public:
  static constexpr const char* SOUND_FONT = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";

  Sampler();
  ~Sampler();

  /// Dry, and with time for the last note to die away.
  Recording Play(const Melody& melody);

 private:
  struct Synthesizer;

  int ChannelOf(const Instrument& instrument);
  void RenderUpTo(Recording& recording, size_t frame);

  std::unique_ptr<Synthesizer> synthesizer;
  std::vector<std::string_view>
      channels;  // An instrument keeps its channel, so that it is unpacked only once.
};

}  // namespace tarvo
