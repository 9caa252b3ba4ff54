/*
 * Turns a score's text into events with their layers and parts. ReadFile splits the text into
 * statements and applies them from top to bottom, so each works on what came before: a part joins
 * the newest layer of the newest event. Defaults, folder and phrases stay in force until replaced,
 * into included files and back out, while an event sets meter, key and loop length anew. Options
 * are taken out as they are used, and those left after a statement are an error.
 */
#include "pack/score/score.h"

#include <algorithm>
#include <cmath>

#include "base/strings.h"
#include "pack/score/notation.h"
#include "pack/score/statement.h"

namespace tarvo {
namespace {

// A keyword has to be listed here as well as handled in ReadFile or Apply; otherwise its line
// would be read as more words of the statement above.
constexpr std::string_view KEYWORDS[] = {"bus",   "include", "defaults", "folder", "let",
                                         "event", "layer",   "play",     "tone",   "noise"};
constexpr int MAX_INCLUDE_DEPTH = 8;
constexpr float MIN_HERTZ = 20;
constexpr float MAX_HERTZ = 12000;
constexpr float MAX_SECONDS = 30;
constexpr float MAX_SEMITONES = 48;

class ScoreParser {
 public:
  explicit ScoreParser(Conversion& conversion) : conversion(conversion) {}

  void ReadFile(const std::string& path, int depth) {
    for (Statement& statement : Statement::Split(conversion.Read(path), KEYWORDS)) {
      try {
        if (statement.Keyword == "include") {
          Include(path, statement, depth);
        } else {
          Apply(statement);
        }
        // Has to follow the statement's own work: what is still here then was not asked for.
        statement.Settings.ExpectNoneLeft();
      } catch (const SourceError&) {
        // An error from an included file already names its own place, which the line of the
        // include must not replace.
        throw;
      } catch (const std::runtime_error& error) {
        throw SourceError(path, fmt::format("line {}", statement.Line), error.what());
      }
    }
  }

  Score Result;

 private:
  void Include(const std::string& from, const Statement& statement, int depth) {
    // Depth counts nesting only, so including many files one after another is fine.
    if (depth == MAX_INCLUDE_DEPTH) throw std::runtime_error("the includes form a circle");
    // Relative to the including file: "../c.score" in "a/b.score" is "c.score".
    const auto path = std::filesystem::path(from).parent_path() / Name(statement);
    ReadFile(path.lexically_normal().generic_string(), depth + 1);
  }

  void Apply(Statement& statement) {
    const std::string& keyword = statement.Keyword;
    if (keyword == "bus") {
      Result.Buses.push_back(Name(statement));
    } else if (keyword == "defaults") {
      // Replaces earlier defaults as a whole, and leaves the statement empty for the check in
      // ReadFile.
      defaults = std::exchange(statement.Settings, {});
    } else if (keyword == "folder") {
      folder = Name(statement);
    } else if (keyword == "let") {
      const std::string name = TakeFirstWord(statement);
      // Stored unchecked, so a mistake in a phrase is reported at the line that plays it.
      phrases[name] = statement.Words;
    } else if (keyword == "event") {
      BeginEvent(statement);
    } else if (keyword == "layer") {
      Event().Settings.Layers.push_back({.Parameter = Name(statement)});
    } else if (keyword == "play") {
      // AddPart gets the options by reference, so it finds just those that ReadMelody has not
      // taken.
      AddPart(ReadMelody(statement), statement.Settings);
    } else if (keyword == "tone" || keyword == "noise") {
      AddPart(ReadGlide(statement), statement.Settings);
    } else {
      // Reached when the first word of a file is no keyword, since Split makes a statement of it
      // anyway.
      throw std::runtime_error("unknown statement " + keyword);
    }
  }

  static std::string Name(const Statement& statement) {
    if (statement.Words.empty()) throw std::runtime_error(statement.Keyword + " needs a name");
    return Join(statement.Words, " ");
  }

  static std::string TakeFirstWord(Statement& statement) {
    if (statement.Words.empty()) throw std::runtime_error(statement.Keyword + " needs a name");
    std::string word = std::move(statement.Words.front());
    statement.Words.erase(statement.Words.begin());
    return word;
  }

  // The reference is for immediate use: adding an event may move the others.
  ScoreEvent& Event() {
    if (Result.Events.empty()) throw std::runtime_error("comes before the first event");
    return Result.Events.back();
  }

  void BeginEvent(Statement& statement) {
    // Joined without a separator, so a folder brings its own slash: "event:/ui/" and "click" make
    // "event:/ui/click".
    const std::string path = folder + Name(statement);
    if (!path.starts_with("event:/")) throw std::runtime_error("an event's path starts with event:/");
    if (std::ranges::any_of(Result.Events, [&](const ScoreEvent& e) { return e.Settings.Path == path; })) {
      throw std::runtime_error("this bank already has " + path);
    }
    Options& options = statement.Settings;
    // The event's own options win. Only options read below can be defaults; another, such as
    // "level", is reported as unknown at the event.
    options.Inherit(defaults);
    // The casts drop fractions, so "beats=3.9" means 3.
    meter = {.Tempo = options.TakeNumber("tempo", 120, 20, 1000),
             .BeatsPerBar = static_cast<int>(options.TakeNumber("beats", 4, 1, 16)),
             .StepsPerBeat = static_cast<int>(options.TakeNumber("steps", 2, 1, 48)),
             .Swing = options.TakeNumber("swing", 0, 0, 0.5f)};
    key = static_cast<int>(options.TakeNumber("transpose", 0, -MAX_SEMITONES, MAX_SEMITONES));
    loopBars = static_cast<int>(options.TakeNumber("loop", 0, 0, 256));

    const SoundEvent usual;
    // Starts with one layer, so parts need no layer statement before them. In the usual meter, a
    // loop of 4 bars has 32 steps of 0.25 seconds and lasts 8 seconds.
    Result.Events.push_back(
        {.Settings = {.Path = path,
                      .Bus = options.TakeText("bus", "bus:/SFX_Master"),
                      .Loops = loopBars > 0,
                      .FadeOutSeconds = options.TakeNumber("fade", usual.FadeOutSeconds, 0, MAX_SECONDS),
                      .ReverbSend = options.TakeNumber("reverb", usual.ReverbSend, 0, 1),
                      .PitchSpread = options.TakeNumber("vary", usual.PitchSpread, 0, 12),
                      .MaxVoices = static_cast<int>(options.TakeNumber("voices", usual.MaxVoices, 1, 16)),
                      .Layers = {SoundLayer()}},
         .LoopSeconds = loopBars * meter.StepsPerBar() * meter.StepSeconds(),
         .LoudnessDecibels = options.TakeNumber("loudness", -20, -50, -6)});
  }

  Melody ReadMelody(Statement& statement) {
    Options& options = statement.Settings;
    std::string player = TakeFirstWord(statement);
    // A phrase can stand for the instrument. This also allows names of several words, as only one
    // word is taken from the statement. An unknown phrase goes on to FindInstrument with its '$'.
    if (const auto phrase = phrases.find(player.substr(1));
        player.starts_with('$') && phrase != phrases.end()) {
      player = Join(phrase->second, " ");
    }
    Melody melody{FindInstrument(player), options.TakeNumber("ring", 0.4f, 0.01f, MAX_SECONDS)};

    Meter own = meter;
    own.StepsPerBeat = static_cast<int>(options.TakeNumber("steps", meter.StepsPerBeat, 1, 48));
    // Swing is a part of a step, so the event's value does not carry over to steps of another
    // length.
    if (own.StepsPerBeat != meter.StepsPerBeat) own.Swing = 0;
    const int shift = static_cast<int>(options.TakeNumber("transpose", 0, -MAX_SEMITONES, MAX_SEMITONES));
    const double start = options.TakeNumber("at", 0, 0, MAX_SECONDS);
    const double hold = options.TakeNumber("hold", 0.95f, 0.05f, 16);

    // The part's transposition adds to the event's.
    const Tune tune = Tune::Read(statement.Words, phrases, own, key + shift);
    for (int round = 0, rounds = Rounds(tune, own); round < rounds; ++round) {
      for (Note note : tune.Notes) {
        // With 8 steps of 0.25 seconds, the round numbered 3 starts 6 seconds later than round 0.
        note.Start += start + round * tune.Steps * own.StepSeconds();
        note.Length *= hold;
        melody.Notes.push_back(note);
      }
    }
    return melody;
  }

  /// In a loop, a shorter tune repeats to fill it.
  int Rounds(const Tune& tune, const Meter& own) const {
    // Counted in the part's own steps. Without a loop this is 0, which passes the check and gives
    // one round. In a loop of 32 steps, a tune of 8 plays 4 times, while tunes of 12 or 64 are
    // refused.
    const int loopSteps = loopBars * own.StepsPerBar();
    if (loopSteps % tune.Steps != 0) {
      throw std::runtime_error(fmt::format("its {} steps do not fill the loop's {}", tune.Steps, loopSteps));
    }
    return std::max(1, loopSteps / tune.Steps);
  }

  Glide ReadGlide(Statement& statement) const {
    if (!statement.Words.empty()) throw std::runtime_error("unexpected " + statement.Words.front());
    Options& options = statement.Settings;
    const float from = options.TakeNumber("from", 440, MIN_HERTZ, MAX_HERTZ);
    const float length = options.TakeNumber("length", 0.2f, 0.01f, MAX_SECONDS);
    const bool isNoise = statement.Keyword == "noise";
    // The event's transposition moves tones but not noise: 12 semitones double both ends of a
    // tone's slide.
    const double pitch = isNoise ? 1 : std::exp2(key / 12.0);
    // Ranges apply to the numbers as written, before transposition. Attack stays shorter than the
    // length, because Envelope divides by the difference. A formant is 0 only when left out, as
    // fallbacks are not checked against the range.
    return {.IsNoise = isNoise,
            .Start = options.TakeNumber("at", 0, 0, MAX_SECONDS),
            .Length = length,
            .Attack = options.TakeNumber("attack", 0.003f, 0.001f, length * 0.95f),
            .FromHertz = from * pitch,
            .ToHertz = options.TakeNumber("to", from, MIN_HERTZ, MAX_HERTZ) * pitch,
            .Sharpness = options.TakeNumber("sharp", 1.2f, 0.5f, 30),
            .FormantHertz = options.TakeNumber("formant", 0, MIN_HERTZ, MAX_HERTZ),
            .Wobble = options.TakeNumber("wobble", 0, 0, 12)};
  }

  void AddPart(std::variant<Melody, Glide> sound, Options& options) {
    Event().Parts.push_back({.Sound = std::move(sound),
                             .Layer = Event().Settings.Layers.size() - 1,
                             .LevelDecibels = options.TakeNumber("level", 0, -40, 12),
                             .Pan = options.TakeNumber("pan", 0, -1, 1)});
  }

  Conversion& conversion;
  Options defaults;
  std::string folder;
  Phrases phrases;

  // Of the event that is being read.
  Meter meter{.Tempo = 120, .BeatsPerBar = 4, .StepsPerBeat = 2};
  int key = 0;
  int loopBars = 0;
};

}  // namespace

Score Score::Parse(Conversion& conversion) {
  ScoreParser parser(conversion);
  parser.ReadFile(conversion.Source(), 0);
  return std::move(parser.Result);
}

}  // namespace tarvo
