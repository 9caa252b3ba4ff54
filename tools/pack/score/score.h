// A parsed score: the events of one sound bank, each a stack of parts. docs/content.md describes the
// notation.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/assets/sound_bank.h"
#include "pack/converter.h"

namespace tarvo {

struct Note {
  double Start = 0;  ///< Seconds.
  double Length = 0;
  int Key = 0;         ///< 60 is middle C.
  float Strength = 0;  ///< 0 to 1.
};

struct Instrument {
  enum class Family { Sampled, Drums, Glass, Wood };

  std::string_view Name;
  Family Kind;
  int Program = 0;  ///< Of a sampled instrument, in the General MIDI list.
};

struct Melody {
  Instrument Player;
  float RingSeconds = 0;  ///< How long glass and wood sound.
  std::vector<Note> Notes;
};

/// A tone or a band of noise whose frequency slides.
struct Glide {
  bool IsNoise = false;
  double Start = 0;
  double Length = 0;
  double Attack = 0;  ///< The seconds it swells for; it dies away over the rest.
  double FromHertz = 0;
  double ToHertz = 0;
  double Sharpness = 0;     ///< How narrow the band of a noise is.
  double FormantHertz = 0;  ///< When not 0, the tone buzzes through a resonance here, like a throat.
  double Wobble = 0;        ///< Vibrato, in semitones.
};

struct Part {
  std::variant<Melody, Glide> Sound;
  size_t Layer = 0;
  float LevelDecibels = 0;  ///< Against the other parts, however loud the instrument is by itself.
  float Pan = 0;
};

struct ScoreEvent {
  SoundEvent Settings;  ///< Its layers have no sound yet.
  double LoopSeconds = 0;
  float LoudnessDecibels = 0;
  std::vector<Part> Parts;
};

struct Score {
  std::vector<std::string> Buses;
  std::vector<ScoreEvent> Events;

  /// Throws SourceError with file and line.
  static Score Parse(Conversion& conversion);
};

}  // namespace tarvo
