/*
 * Animates nodes on unscaled time. Easing in and pulsing change only the draw state passed to
 * them, while spinning turns the node itself on each update.
 */
#include "engine/ui/motion.h"

#include <numbers>

#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {
namespace {

const RegisterComponent<EaseIn> EASE_IN("EaseIn");
const RegisterComponent<Pulse> PULSE("Pulse");
const RegisterComponent<Spin> SPIN("Spin");

/// From 0 to 1, a little past it and back.
float Overshoot(float t) {
  // The curve is 0 at 0 and 1 at 1, peaking near 1.07 at about 0.61.
  constexpr float PULL = 1.4f;
  const float left = t - 1;
  return 1 + left * left * ((PULL + 1) * left + PULL);
}

}  // namespace

void EaseIn::Describe(Fields& fields) {
  fields.Optional("duration", duration);
  fields.Optional("delay", delay);
  fields.Optional("fromScale", fromScale);
  fields.Optional("fromOffset", fromOffset);
}

void EaseIn::OnEnable() {
  // Enabling it again replays the entrance, delay included.
  shownAt = Time::UnscaledElapsed();
}

void EaseIn::Modify(DrawState& state, const DrawList&) const {
  const auto age = static_cast<float>(Time::UnscaledElapsed() - shownAt) - delay;
  if (age >= duration) return;
  const float t = InverseLerp(0, duration, age);
  const float eased = Overshoot(t);
  // The fade is complete halfway through the duration, before the movement settles.
  state.Tint.a *= Clamp01(2 * t);
  // The unclamped blend lets the overshoot through: from scale 0.5 it peaks near 1.035, and the
  // offset briefly points the other way.
  state.Distort(GetNode(), RectOf(*this).LocalRect().Center(), LerpUnclamped(fromScale, 1.0f, eased),
                fromOffset * (1 - eased));
}

void Pulse::Describe(Fields& fields) {
  fields.Optional("period", period);
  fields.Optional("swell", swell);
  fields.Optional("bob", bob);
}

void Pulse::Modify(DrawState& state, const DrawList&) const {
  if (period <= 0) return;
  // With a period of 2, the wave is 1 after half a second and -1 after one and a half.
  const auto wave = static_cast<float>(std::sin(2 * std::numbers::pi * Time::UnscaledElapsed() / period));
  state.Distort(GetNode(), RectOf(*this).LocalRect().Center(), 1 + swell * wave, bob * wave);
}

void Spin::Describe(Fields& fields) {
  fields.Optional("degreesPerSecond", degreesPerSecond);
}

void Spin::Update() {
  GetNode().Rotate({0, 0, -degreesPerSecond * Time::UnscaledDeltaTime()});
}

}  // namespace tarvo
