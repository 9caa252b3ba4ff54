/*
 * Decodes an event's layers in step, sums them and resamples the sum to the voice's speed. Stop
 * only sets a fade; Render carries it out and marks the end, after which the mixer drops the
 * voice.
 */
#include "engine/audio/voice.h"

#include <algorithm>

namespace tarvo {
namespace {

constexpr float SHORTEST_FADE_SECONDS = 0.004f;
constexpr float LAYER_FADE_SECONDS = 1.5f;
constexpr float LAYER_GAIN_PER_FRAME = 1 / (LAYER_FADE_SECONDS * SAMPLE_RATE);

}  // namespace

Voice::Voice(std::shared_ptr<const SoundEvent> event, SoundParameters parameters, float speed)
    : Parameters(std::move(parameters)), event(std::move(event)), speed(speed) {}

void Voice::Stop(float seconds) {
  if (layers.empty()) ended = true;  // Nothing was heard yet, so there is nothing to fade.
  // The faster fade wins, so a later, gentler Stop cannot prolong one under way.
  fadePerFrame = std::max(fadePerFrame, 1 / (std::max(seconds, SHORTEST_FADE_SECONDS) * SAMPLE_RATE));
}

void Voice::Render(std::span<glm::vec2> frames) {
  for (size_t i = 0; i < event->Layers.size(); ++i) {
    const float target = TargetGain(event->Layers[i]);
    // A new layer starts at its target gain; only later changes glide.
    if (i == layers.size()) layers.push_back({OggStream(event->Layers[i].Ogg, event->Loops), target, target});
    layers[i].TargetGain = target;
  }

  std::ranges::fill(frames, glm::vec2(0));
  for (glm::vec2& frame : frames) {
    if (ended) return;
    // At speed 1.5 the output frames read 1, 1, 2, 1, 2 source frames in turn.
    for (; fraction >= 1; fraction -= 1) {
      previous = next;
      next = ReadFrame();
    }
    frame = glm::mix(previous, next, fraction) * fade;
    fraction += speed;
    fade -= fadePerFrame;
    if (fade <= 0) ended = true;
  }
}

float Voice::TargetGain(const SoundLayer& layer) const {
  if (layer.Parameter.empty()) return 1;
  const auto parameter = Parameters.find(layer.Parameter);
  // A layer whose parameter was not set is silent.
  return parameter == Parameters.end() ? 0 : std::clamp(parameter->second, 0.f, 1.f);
}

glm::vec2 Voice::ReadFrame() {
  glm::vec2 sum(0);
  bool anyLeft = false;
  for (Layer& layer : layers) {
    layer.Gain += std::clamp(layer.TargetGain - layer.Gain, -LAYER_GAIN_PER_FRAME, LAYER_GAIN_PER_FRAME);
    // Silent layers are read too, which keeps them in step for when they fade in.
    if (const auto frame = layer.Stream.Next()) {
      sum += *frame * layer.Gain;
      anyLeft = true;
    }
  }
  if (!anyLeft) ended = true;
  return sum;
}

}  // namespace tarvo
