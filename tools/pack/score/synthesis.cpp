/*
 * Computes struck glass or wood and sliding tones or noise, sample by sample. A strike is a sum of
 * decaying sine waves, one for each mode, which AddMode lays over the recording. A glide takes a
 * sine, a buzz or noise, filters the latter two and shapes the result with Envelope. Left and
 * right get the same samples.
 */
#include "pack/score/synthesis.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <span>

namespace tarvo {
namespace {

constexpr double TURN = 2 * std::numbers::pi;
constexpr double HIGHEST_PARTIAL_HERTZ = 14000;
constexpr double DECAY_TO_SILENCE = 6.9;  // e to the minus this is 60 decibels down.
constexpr double WOBBLE_HERTZ = 17;
constexpr double FORMANT_SHARPNESS = 2.5;

/// One way in which a struck body vibrates, relative to its lowest.
struct Mode {
  double Frequency;
  double Amplitude;
  double Duration;
};

// The two lowest modes of glass lie a hair apart, which makes it shimmer.
constexpr Mode GLASS[] = {
    {1, 1, 1}, {1.004, 0.4, 0.9}, {2.32, 0.42, 0.55}, {4.25, 0.2, 0.3}, {6.63, 0.1, 0.15}};
constexpr Mode WOOD[] = {{1, 1, 1}, {1.58, 0.3, 0.45}, {2.57, 0.35, 0.35}, {4.1, 0.12, 0.18}};

double Hertz(int key) {
  constexpr int CONCERT_A = 69;
  return 440 * std::exp2((key - CONCERT_A) / 12.0);
}

// Rings for a time set by the melody and the mode, whatever the note's Length. A mode that lies
// too high adds nothing, not even frames, so the recording can stay empty.
void AddMode(Recording& recording, const Note& note, const Mode& mode, double ringSeconds) {
  constexpr double ONSET_FRAMES = 0.001 * SAMPLE_RATE;
  const double hertz = Hertz(note.Key) * mode.Frequency;
  if (hertz > HIGHEST_PARTIAL_HERTZ) return;

  const size_t start = FramesIn(note.Start);
  const size_t length = FramesIn(ringSeconds * mode.Duration);
  recording.Extend(start + length);
  // Multiplying by this turns the wave by one frame and shrinks it, so that after `length` frames
  // it is down to about 0.001.
  const auto step = std::polar(std::exp(-DECAY_TO_SILENCE / length), TURN * hertz / SAMPLE_RATE);
  // Squared, so half the strength gives a quarter of the amplitude.
  std::complex<double> swing = mode.Amplitude * note.Strength * note.Strength;
  for (size_t i = 0; i < length; ++i, swing *= step) {
    // Ramps up over the first millisecond to soften the onset.
    recording.Frames[start + i] += static_cast<float>(swing.imag() * std::min(1.0, i / ONSET_FRAMES));
  }
}

/// A state-variable filter, which stays stable while its frequency moves.
class BandPass {
 public:
  double Process(double input, double hertz, double sharpness) {
    // The frequency has to stay below half the sample rate, where the tangent grows without bound.
    const double gain = std::tan(std::numbers::pi * hertz / SAMPLE_RATE);
    const double band = (first + gain * (input - second)) / (1 + gain * (gain + 1 / sharpness));
    first = 2 * band - first;
    second += 2 * gain * band;
    return band;
  }

 private:
  // Carried from one sample to the next, so a filter must be fed one continuous signal.
  double first = 0;
  double second = 0;
};

/// The first harmonics of a sawtooth.
double Buzz(double phase, double hertz) {
  constexpr int HARMONICS = 24;
  double sum = 0;
  // At 1000 hertz this stops after 13 harmonics, as the 14th reaches the limit.
  for (int n = 1; n <= HARMONICS && n * hertz < HIGHEST_PARTIAL_HERTZ; ++n)
    sum += std::sin(n * phase) / n;
  return sum;
}

double Envelope(const Glide& glide, double time) {
  if (time < glide.Attack) return std::pow(time / glide.Attack, 2);
  // The max keeps a negative base out of pow, which would give NaN.
  return std::pow(std::max(0.0, (glide.Length - time) / (glide.Length - glide.Attack)), 2.5);
}

}  // namespace

Recording SynthesizeStrikes(const Melody& melody) {
  const auto modes = melody.Player.Kind == Instrument::Family::Glass ? std::span<const Mode>(GLASS) : WOOD;
  Recording recording;
  for (const Note& note : melody.Notes) {
    for (const Mode& mode : modes)
      AddMode(recording, note, mode, melody.RingSeconds);
  }
  return recording;
}

Recording SynthesizeGlide(const Glide& glide) {
  const size_t start = FramesIn(glide.Start);
  const size_t length = FramesIn(glide.Length);
  Recording recording;
  recording.Extend(start + length);

  // Seeded by the glide's place and length, so its noise is the same in every conversion.
  std::minstd_rand random(start + length);
  BandPass filters[2];
  double phase = 0;
  for (size_t i = 0; i < length; ++i) {
    const double time = static_cast<double>(i) / SAMPLE_RATE;
    // Slides by equal ratios: halfway from 200 to 800 hertz it is at 400. A wobble of 12 swings an
    // octave up and down.
    const double hertz = glide.FromHertz * std::pow(glide.ToHertz / glide.FromHertz, time / glide.Length) *
                         std::exp2(glide.Wobble / 12 * std::sin(TURN * WOBBLE_HERTZ * time));
    // Summed frame by frame, because time * hertz would make the phase jump as the frequency
    // moves.
    phase += TURN * hertz / SAMPLE_RATE;

    double sample = std::sin(phase);
    if (glide.IsNoise) {
      sample = 2.0 * random() / std::minstd_rand::max() - 1;
      for (BandPass& filter : filters) {  // Twice: one leaves too much hiss far above the band.
        // Wobble can lift the frequency above its written range, hence the limit.
        sample = filter.Process(sample, std::min(hertz, HIGHEST_PARTIAL_HERTZ), glide.Sharpness);
      }
    } else if (glide.FormantHertz > 0) {
      sample = 0.3 * sample + filters[0].Process(Buzz(phase, hertz), glide.FormantHertz, FORMANT_SHARPNESS);
    }
    recording.Frames[start + i] = glm::vec2(static_cast<float>(sample * Envelope(glide, time)));
  }
  return recording;
}

}  // namespace tarvo
