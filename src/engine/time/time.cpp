/*
 * Holds the times of the current frame, which `BeginFrame` takes from the engine's clock and the
 * getters hand out unchanged until the next one. `RealElapsed` and `UtcNow` ask the clock at each
 * call instead. Elapsed times count from the clock's reading when the state was created.
 */
#include "engine/time/time.h"

#include <algorithm>

#include "base/clock.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

constexpr int DEFAULT_FRAME_RATE = 60;
constexpr float SMOOTHING_WEIGHT = 0.2f;

struct TimeState {
  double ClockAtStart = Engine::GetClock().Elapsed();
  double Elapsed = 0;
  double UnscaledElapsed = 0;
  float DeltaTime = 0;
  float UnscaledDeltaTime = 0;
  float SmoothDeltaTime = 0;
  float Scale = 1;
  std::int64_t FrameCount = 0;
  int TargetFrameRate = DEFAULT_FRAME_RATE;
};

TimeState& State() {
  return Engine::Service<TimeState>();
}

}  // namespace

void Time::BeginFrame() {
  TimeState& state = State();
  const double now = RealElapsed();
  const double step = now - std::exchange(state.UnscaledElapsed, now);
  // The cap applies to scaled time alone: a stall of 2 seconds at scale 0.5 adds 1/6 to `Elapsed`
  // but 2 to `UnscaledElapsed`.
  const double scaledStep = std::min<double>(step, MAX_DELTA_TIME) * state.Scale;
  state.UnscaledDeltaTime = static_cast<float>(step);
  state.DeltaTime = static_cast<float>(scaledStep);
  state.Elapsed += scaledStep;
  // The first frame counts in full, as there is no average yet. Later ones count a fifth: 0.010
  // followed by a frame of 0.020 gives 0.012.
  state.SmoothDeltaTime =
      Lerp(state.SmoothDeltaTime, state.DeltaTime, state.FrameCount == 0 ? 1 : SMOOTHING_WEIGHT);
  ++state.FrameCount;
}

float Time::DeltaTime() {
  return State().DeltaTime;
}

float Time::UnscaledDeltaTime() {
  return State().UnscaledDeltaTime;
}

float Time::SmoothDeltaTime() {
  return State().SmoothDeltaTime;
}

double Time::Elapsed() {
  return State().Elapsed;
}

double Time::UnscaledElapsed() {
  return State().UnscaledElapsed;
}

double Time::RealElapsed() {
  // Read before the clock, so that a state created by this call cannot start after the moment it
  // is compared with.
  const double start = State().ClockAtStart;
  return Engine::GetClock().Elapsed() - start;
}

DateTime Time::UtcNow() {
  return Engine::GetClock().UtcNow();
}

std::int64_t Time::FrameCount() {
  return State().FrameCount;
}

float Time::Scale() {
  return State().Scale;
}

void Time::SetScale(float scale) {
  State().Scale = std::max(scale, 0.0f);
}

int Time::TargetFrameRate() {
  return State().TargetFrameRate;
}

void Time::SetTargetFrameRate(int framesPerSecond) {
  State().TargetFrameRate = framesPerSecond;
}

}  // namespace tarvo
