/*
 * Runs the animation drivers in the frame's animation phase, animators before clip players, and
 * fires the timed calls of clips. Enabling a driver puts it on the schedule once; it drops off
 * after a pass that finds it inactive or destroyed.
 */
#include "engine/anim/animation_driver.h"

#include <cmath>

#include "base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/time/time.h"

namespace tarvo {

/// Advances every running driver once a frame.
class AnimationDriver::Schedule : public Tracked {
 public:
  Schedule() { Engine::On(Phase::Animation).Subscribe(this, &Schedule::Run); }

  void Add(AnimationDriver& driver) { passes[static_cast<int>(driver.pass)].emplace_back(driver); }

 private:
  void Run() {
    for (auto& drivers : passes) {
      // By index: a driver that a callback enables joins the list, and is posed before it is first drawn.
      for (std::size_t i = 0; i < drivers.size(); ++i) {
        if (AnimationDriver* driver = drivers[i]; driver && driver->IsActiveAndEnabled()) Advance(*driver);
      }
      std::erase_if(drivers, [](AnimationDriver* driver) {
        // Clearing the flag on removal lets a later enable add the driver again. One switched off
        // and on between two passes keeps its place and is not listed twice.
        return !driver || !(driver->isScheduled = driver->IsActiveAndEnabled());
      });
    }
  }

  static void Advance(AnimationDriver& driver) {
    // A failing driver must not keep the others from advancing in this frame.
    try {
      driver.Advance(driver.speed * (driver.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()));
    } catch (const std::exception& error) {
      Log::Error("An animation failed: {}", error.what());
    }
  }

  std::array<std::vector<Handle<AnimationDriver>>, 2> passes;
};

void AnimationDriver::Describe(Fields& fields) {
  fields.Optional("speed", speed);
  fields.Optional("unscaledTime", unscaledTime);
}

void AnimationDriver::OnEnable() {
  if (!std::exchange(isScheduled, true)) Engine::Service<Schedule>().Add(*this);
}

void AnimationDriver::MakeCalls(const Clip& clip, float from, float to) {
  if (clip.Calls().empty()) return;
  const Handle<Node> node = GetNode();
  const float period = clip.Loops ? clip.Length() : 0;
  // Starts one loop early because a call may sit at the very end of a clip: with a length of 2, a
  // call at 2 belongs to loop 0 but is due at second 2, where loop 1 begins.
  const int firstLoop = period > 0 ? std::max(0, static_cast<int>(from / period) - 1) : 0;
  const int lastLoop = period > 0 ? static_cast<int>(to / period) : 0;
  for (int loop = firstLoop; loop <= lastLoop; ++loop) {
    for (const auto& call : clip.Calls()) {
      const float moment = static_cast<float>(loop) * period + call.Time;
      // The node is checked before each message, since an earlier one may have destroyed it. A
      // call due exactly at `to` waits for the next step, so it is not made twice.
      if (node && moment >= from && moment < to) node->SendMessage(call.Handler, call.Argument);
    }
  }
}

}  // namespace tarvo
