// Renders a score into a sound bank. Levels are set by measuring, so a score says how loud a sound is to be
// rather than how much to amplify it.

#include <cmath>
#include <optional>

#include "engine/assets/text_asset.h"
#include "pack/score/sampler.h"
#include "pack/score/synthesis.h"

namespace tarvo {
namespace {

// Leaves room for the overshoot that compression adds.
constexpr float HIGHEST_PEAK = 0.8f;
// Below this a part counts as having made no sound, and its loudness is no use as a divisor.
constexpr float SILENCE = 1e-6f;

// For amplitudes, where 20 decibels are a factor of 10: -20 gives 0.1.
float Gain(float decibels) {
  return std::pow(10.f, decibels / 20);
}

class ScoreRenderer {
 public:
  explicit ScoreRenderer(Conversion& conversion) : conversion(conversion) {}

  // One gain serves all layers, which keeps their balance. The first layer alone sets the
  // loudness, while the peak is that of all layers sounding together.
  SoundEvent Render(const ScoreEvent& event) {
    std::vector<Recording> layers = MixLayers(event);
    Recording whole;
    for (const Recording& layer : layers)
      whole.Add(layer);
    // The smaller gain wins. At -20 decibels, a first layer of loudness 2 asks for 0.05, but a
    // summed peak of 40 allows just 0.02.
    const float gain =
        std::min(Gain(event.LoudnessDecibels) / layers.front().Loudness(), HIGHEST_PEAK / whole.Peak());

    SoundEvent rendered = event.Settings;
    for (size_t i = 0; i < layers.size(); ++i) {
      layers[i].Scale(gain);
      // Comes after scaling, since TrimTail compares with a fixed level. A loop is left alone to
      // keep its exact length.
      if (!rendered.Loops) layers[i].TrimTail();
      rendered.Layers[i].Ogg = layers[i].ToOgg();
    }
    return rendered;
  }

 private:
  std::vector<Recording> MixLayers(const ScoreEvent& event) {
    std::vector<Recording> layers(event.Settings.Layers.size());
    for (size_t i = 0; i < event.Parts.size(); ++i) {
      const Part& part = event.Parts[i];
      const Recording recording = Record(part);
      const float loudness = recording.Loudness();
      if (loudness < SILENCE) {
        conversion.Fail(event.Settings.Path, fmt::format("part {} is out of its instrument's range", i + 1));
      }
      // The squares of the two sides add up to 2, so panning keeps the power: a pan of 0 gives 1
      // and 1, a pan of 1 gives 0 and about 1.41.
      const glm::vec2 sides = glm::sqrt(glm::vec2(1 - part.Pan, 1 + part.Pan));
      // Dividing by the measured loudness evens out the instruments before the part's own level
      // applies.
      layers[part.Layer].Add(recording, sides * Gain(part.LevelDecibels) / loudness);
    }
    for (Recording& layer : layers) {
      if (layer.Frames.empty()) conversion.Fail(event.Settings.Path, "a layer has no parts");
      // Waits until the parts are mixed, so that all their tails wrap, and leaves the layers
      // equally long.
      if (event.Settings.Loops) layer.WrapInto(FramesIn(event.LoopSeconds));
    }
    return layers;
  }

  Recording Record(const Part& part) {
    if (const auto* glide = std::get_if<Glide>(&part.Sound)) return SynthesizeGlide(*glide);
    const auto& melody = std::get<Melody>(part.Sound);
    const auto family = melody.Player.Kind;
    if (family == Instrument::Family::Glass || family == Instrument::Family::Wood) {
      return SynthesizeStrikes(melody);
    }
    // A score that uses only glass, wood and glides does not load the font.
    if (!sampler) {
      conversion.DependOn(Sampler::SOUND_FONT);
      sampler.emplace();
    }
    return sampler->Play(melody);
  }

  Conversion& conversion;
  std::optional<Sampler> sampler;
};

void ConvertScore(Conversion& conversion) {
  const Score score = Score::Parse(conversion);
  // Shared by the events, so that they also share its sampler.
  ScoreRenderer renderer(conversion);
  SoundBank bank{.Buses = score.Buses};
  for (const ScoreEvent& event : score.Events)
    bank.Events.push_back(renderer.Render(event));
  conversion.Emit(BytesAsset::KIND, bank.Write(), {.Extension = ".bytes"});
}

const ConverterRegistration SCORES({.Pattern = "*.score", .Sources = {"score"}, .Convert = ConvertScore});

}  // namespace
}  // namespace tarvo
