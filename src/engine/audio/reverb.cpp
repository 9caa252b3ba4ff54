/*
 * Feeds each mono sample to two ears, which differ only in their delay lengths. In each ear six
 * combs build the decaying echoes, and three all-passes then smear their sum.
 */
#include "engine/audio/reverb.h"

namespace tarvo {
namespace {

// Prime lengths in samples, so that the echoes never line up.
constexpr size_t COMB_LENGTHS[] = {1129, 1249, 1381, 1499, 1613, 1747};
constexpr size_t ALL_PASS_LENGTHS[] = {547, 367, 211};
// Makes the ears' echoes drift apart, so a mono send comes back as stereo: the first comb has 1129
// samples on the left and 1160 on the right.
constexpr size_t RIGHT_EAR_EXTRA = 31;

constexpr float INPUT_GAIN = 0.11f;
constexpr float FEEDBACK = 0.82f;
constexpr float DAMPING = 0.35f;
constexpr float DIFFUSION = 0.55f;

// Keeps a dying tail out of the denormal range, where arithmetic is very slow.
constexpr float NOISE_FLOOR = 1e-18f;

}  // namespace

Reverb::Reverb() {
  size_t extra = 0;
  for (Ear& ear : ears) {
    for (const size_t length : COMB_LENGTHS)
      ear.Combs.push_back({std::vector<float>(length + extra)});
    for (const size_t length : ALL_PASS_LENGTHS)
      ear.AllPasses.push_back({std::vector<float>(length + extra)});
    extra = RIGHT_EAR_EXTRA;
  }
}

glm::vec2 Reverb::Process(float input) {
  const float sample = input * INPUT_GAIN + NOISE_FLOOR;
  return {ears[0].Process(sample), ears[1].Process(sample)};
}

void Reverb::Delay::Push(float sample) {
  Samples[Position] = sample;
  if (++Position == Samples.size()) Position = 0;
}

float Reverb::Ear::Process(float input) {
  float output = 0;
  for (Delay& comb : Combs) {
    output += comb.Oldest();
    // Mixes 65% of the echo with 35% of the last filtered value, so high tones die away sooner.
    comb.Filtered = glm::mix(comb.Oldest(), comb.Filtered, DAMPING);
    comb.Push(input + comb.Filtered * FEEDBACK);
  }
  for (Delay& allPass : AllPasses) {
    // The oldest sample must be read before Push overwrites it.
    const float stored = output + allPass.Oldest() * DIFFUSION;
    output = allPass.Oldest() - stored * DIFFUSION;
    allPass.Push(stored);
  }
  return output;
}

}  // namespace tarvo
