// What a sound bank holds, and its file format: an archive of bus names, event descriptions and Ogg Vorbis
// layers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class Fields;

/// All sound is stored and mixed at this rate.
inline constexpr int SAMPLE_RATE = 44100;

/// One recording of an event. All layers of an event play in step.
struct SoundLayer {
  std::string Parameter;  ///< When not empty, the layer's volume follows this parameter from 0 to 1.
  std::string Ogg;

  void Describe(Fields& fields);
};

struct SoundEvent {
  std::string Path;  ///< "event:/UI/UI_Scroll"
  std::string Bus;   ///< "bus:/SFX_Master"
  bool Loops = false;
  float FadeOutSeconds = 0.05f;
  float ReverbSend = 0;
  float PitchSpread =
      0;              ///< Each start is detuned by up to this many semitones, so that repeats do not tire.
  int MaxVoices = 3;  ///< One start more cuts off the oldest.
  std::vector<SoundLayer> Layers;

  void Describe(Fields& fields);
};

struct SoundBank {
  std::vector<std::string> Buses;
  std::vector<SoundEvent> Events;

  /// Throws AssetError for a damaged bank.
  static SoundBank Read(std::string_view bytes);
  std::string Write() const;

  void Describe(Fields& fields);
};

}  // namespace tarvo
