/*
 * Compares the event times with the stretch of the state's time since the last update and invokes
 * the events within it. Entry resets the clock and the counts; the first entry that finds a
 * controller also fetches the events, which are kept from then on.
 */
#include "game/battle/events/animation_state_event_behaviour.h"

#include "engine/anim/animator.h"
#include "game/battle/events/animation_state_event_controller.h"

namespace tarvo {

const RegisterStateBehaviour<AnimationStateEventBehaviour> REGISTRATION("AnimationStateEventBehaviour");

void AnimationStateEventBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
  stateTime = 0;
  loopCount = 0;
  // Here and not on exit: a state is not told that it is left when its model is switched off.
  for (Cue& cue : cachedEvents) {
    cue.TimesFired = 0;
  }
  if (controller) return;

  controller = animator.Get<AnimationStateEventController>();
  if (!controller) return;
  for (auto& event : controller->GetStateEvents(state.TagHash)) {
    cachedEvents.push_back({std::move(event)});
  }
}

void AnimationStateEventBehaviour::OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& state) {
  if (!controller || !controller->IsEnabled()) return;

  const int loops = state.Loop ? static_cast<int>(std::floor(state.NormalizedTime)) : 0;
  // From 0.95 to 1.05 the loop changes, so the stretch becomes -0.05 to 0.05 and takes in an event
  // at 0.
  const float lastStateTime = loops == loopCount ? stateTime : stateTime - 1;
  loopCount = loops;
  stateTime = state.NormalizedTime - static_cast<float>(loops);

  for (auto& [event, timesFired] : cachedEvents) {
    // Both ends belong to the stretch, so an event at 0.4 would match again after a frame that
    // stopped right there; in the first loop, its count of 1 against loop 0 prevents that. The
    // controller is tested anew because an earlier event may have removed it.
    if (!controller || timesFired > loopCount || event->time < lastStateTime || event->time > stateTime)
      continue;
    ++timesFired;
    event->Invoke(*controller, state.ShortNameHash);
  }
}

}  // namespace tarvo
