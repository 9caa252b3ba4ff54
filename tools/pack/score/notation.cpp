/*
 * Reads a tune written as words into timed notes. TuneReader takes the words in order and counts
 * steps, from which start times, lengths, accents and bar checks all follow. Phrases are read by
 * recursion into the same result, so time and held notes run on through them. Malformed input
 * throws.
 */
#include "pack/score/notation.h"

#include <algorithm>
#include <optional>

#include "base/strings.h"

namespace tarvo {
namespace {

using enum Instrument::Family;

constexpr Instrument INSTRUMENTS[] = {
    {"glass", Glass},           {"wood", Wood},
    {"drums", Drums},           {"celesta", Sampled, 8},
    {"bells", Sampled, 9},      {"vibraphone", Sampled, 11},
    {"marimba", Sampled, 12},   {"xylophone", Sampled, 13},
    {"guitar", Sampled, 24},    {"bass", Sampled, 32},
    {"pizzicato", Sampled, 45}, {"harp", Sampled, 46},
    {"timpani", Sampled, 47},   {"strings", Sampled, 48},
    {"tuba", Sampled, 58},      {"horn", Sampled, 60},
    {"oboe", Sampled, 68},      {"bassoon", Sampled, 70},
    {"clarinet", Sampled, 71},  {"flute", Sampled, 73},
    {"panpipe", Sampled, 75},   {"ocarina", Sampled, 79},
    {"koto", Sampled, 107},     {"kalimba", Sampled, 108},
    {"steelpan", Sampled, 114}, {"taiko", Sampled, 116},
};

// The keys of the General MIDI drum kit.
constexpr std::pair<std::string_view, int> DRUM_KEYS[] = {
    {"crash", 49}, {"tamb", 54},  {"bongo", 60}, {"tum", 61}, {"slap", 62},  {"open", 63},
    {"low", 64},   {"clave", 75}, {"block", 76}, {"tri", 81}, {"shake", 82}, {"boom", 87},
};

constexpr int SEMITONES_PER_OCTAVE = 12;
constexpr int HIGHEST_KEY = 127;
// Also what stops a phrase that leads back to itself.
constexpr int MAX_PHRASE_DEPTH = 16;

constexpr float LOUD = 0.92f;
constexpr float ON_BEAT = 0.76f;
constexpr float OFF_BEAT = 0.68f;
constexpr float SOFT = 0.5f;

/// "C4", "F#5" or "Bb2".
std::optional<int> PitchKey(std::string_view name) {
  // A letter's position is its semitone above C, with blanks for the black keys: "F#5" is (5 + 1)
  // * 12 + 5 + 1 = 78 and "Bb2" is 36 + 11 - 1 = 46.
  constexpr std::string_view LETTERS = "C D EF G A B";
  const size_t letter = name.size() < 2 ? LETTERS.npos : LETTERS.find(name[0]);
  if (letter == LETTERS.npos) return std::nullopt;
  const int accidental = name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
  const auto octave = ParseInt(name.substr(accidental == 0 ? 1 : 2));
  if (!octave) return std::nullopt;
  return (*octave + 1) * SEMITONES_PER_OCTAVE + static_cast<int>(letter) + accidental;
}

int KeyOf(std::string_view name, int transposition) {
  // Drums are tried first and ignore the transposition, which would otherwise turn one drum into
  // another.
  for (const auto& [drum, key] : DRUM_KEYS) {
    if (drum == name) return key;
  }
  const auto key = PitchKey(name);
  if (!key || *key + transposition < 0 || *key + transposition > HIGHEST_KEY) {
    throw std::runtime_error(fmt::format("\"{}\" is not a note", name));
  }
  return *key + transposition;
}

/// Takes a trailing "*4" or "^-5" off the word.
int TakeSuffix(std::string& word, char mark, int fallback) {
  const size_t at = word.find(mark);
  // A word without the mark is left whole and yields the fallback.
  if (at == word.npos) return fallback;
  const auto number = ParseInt(word.substr(at + 1));
  if (!number) throw std::runtime_error(fmt::format("\"{}\" needs a whole number after {}", word, mark));
  word.erase(at);
  return *number;
}

class TuneReader {
 public:
  TuneReader(const Phrases& phrases, const Meter& meter) : phrases(phrases), meter(meter) {}

  void Read(const std::vector<std::string>& words, int transposition, int depth) {
    for (std::string word : words) {
      // The repeat comes off before the shift, so it is written last: "C4^-5*4" is key 55 struck
      // four times. A count of 0 skips the word.
      const int repeats = TakeSuffix(word, '*', 1);
      // Shifts add up through nested phrases.
      const int shift = transposition + TakeSuffix(word, '^', 0);
      for (int i = 0; i < repeats; ++i)
        ReadWord(word, shift, depth);
    }
  }

  Tune Result;

 private:
  void ReadWord(const std::string& word, int transposition, int depth) {
    if (word.starts_with('$')) return ReadPhrase(word.substr(1), transposition, depth);
    if (word == "|") return CheckBar();

    // Anything but "-" lets go of the notes held so far. After a "." there is nothing left to
    // hold, so a "-" that follows stays silent.
    if (word != "-") sounding = Result.Notes.size();
    if (word != "-" && word != ".") Strike(word, transposition);
    // The step is counted before lengths are set, so Now() is the end of this step. At 0.25
    // seconds a step without swing, "C4 -" grows the note from 0.25 to 0.5.
    ++Result.Steps;
    for (size_t i = sounding; i < Result.Notes.size(); ++i)
      Result.Notes[i].Length = Now() - Result.Notes[i].Start;
  }

  void ReadPhrase(const std::string& name, int transposition, int depth) {
    const auto phrase = phrases.find(name);
    if (phrase == phrases.end()) throw std::runtime_error("there is no phrase $" + name);
    // Sixteen phrases may nest; one more is taken for a loop.
    if (depth == MAX_PHRASE_DEPTH) throw std::runtime_error(fmt::format("${} contains itself", name));
    Read(phrase->second, transposition, depth + 1);
  }

  void CheckBar() const {
    const int perBar = meter.StepsPerBar();
    // Steps count from the start of the tune, so a "|" inside a phrase checks the bar where the
    // phrase is played. With 16 steps to a bar, 30 steps report bar 2 ending after 14.
    if (Result.Steps % perBar == 0) return;
    throw std::runtime_error(fmt::format("bar {} ends after {} of its {} steps", Result.Steps / perBar + 1,
                                         Result.Steps % perBar, perBar));
  }

  void Strike(std::string_view chord, int transposition) {
    // The beat sets the strength unless a closing "!" or "?" does, and that mark covers the whole
    // chord: "C4+E4!" strikes both loudly.
    float strength = Result.Steps % meter.StepsPerBeat == 0 ? ON_BEAT : OFF_BEAT;
    if (chord.ends_with('!') || chord.ends_with('?')) {
      strength = chord.ends_with('!') ? LOUD : SOFT;
      chord.remove_suffix(1);
    }
    for (const std::string& name : Split(chord, '+')) {
      Result.Notes.push_back({.Start = Now(), .Key = KeyOf(name, transposition), .Strength = strength});
    }
  }

  // Swing delays odd steps by a fraction of a step. With a swing of 0.5 and steps of 0.2 seconds,
  // step 1 falls at 0.3 and step 2 still at 0.4.
  double Now() const { return (Result.Steps + Result.Steps % 2 * meter.Swing) * meter.StepSeconds(); }

  const Phrases& phrases;
  const Meter& meter;
  size_t sounding = 0;  // The first of the notes that a "-" would hold.
};

}  // namespace

Tune Tune::Read(const std::vector<std::string>& words, const Phrases& phrases, const Meter& meter,
                int transposition) {
  TuneReader reader(phrases, meter);
  reader.Read(words, transposition, 0);
  // A tune of rests alone is refused too.
  if (reader.Result.Notes.empty()) throw std::runtime_error("has no notes");
  // A member of a local is not moved by a plain return, so the move is spelled out.
  return std::move(reader.Result);
}

Instrument FindInstrument(std::string_view name) {
  const auto instrument = std::ranges::find(INSTRUMENTS, name, &Instrument::Name);
  if (instrument == std::end(INSTRUMENTS))
    throw std::runtime_error(fmt::format("unknown instrument {}", name));
  return *instrument;
}

}  // namespace tarvo
