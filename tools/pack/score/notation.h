// The words of a tune, each of which lasts one step: "C4", a chord "C4+E4", a drum "slap", "-" to hold and
// "." to rest. A note may end in '!' (loud) or '?' (soft). "|" checks that a bar is full. "$name" is a
// phrase, which
// "^5" transposes and "*4" repeats.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "pack/score/score.h"

namespace tarvo {

/// Phrases are looked up when they are played, so one may use another that each part defines in its own way.
using Phrases = std::map<std::string, std::vector<std::string>>;

struct Meter {
  double Tempo = 0;  ///< Beats to the minute.
  int BeatsPerBar = 0;
  int StepsPerBeat = 0;
  double Swing = 0;  ///< How late every second step comes, as a part of a step.

  double StepSeconds() const { return 60 / Tempo / StepsPerBeat; }
  int StepsPerBar() const { return BeatsPerBar * StepsPerBeat; }
};

struct Tune {
  std::vector<Note> Notes;
  int Steps = 0;

  /// Throws std::runtime_error.
  static Tune Read(const std::vector<std::string>& words, const Phrases& phrases, const Meter& meter,
                   int transposition);
};

/// The instrument of that name. Throws std::runtime_error.
Instrument FindInstrument(std::string_view name);

}  // namespace tarvo
