#pragma once

#include <vector>

#include "engine/anim/state_behaviour.h"
#include "game/battle/events/animation_state_event.h"

namespace tarvo {

/// Fires the events that the model's `AnimationStateEventController` holds for its state's tag as the state
/// passes their times: each once for each entry, or for each loop of a looping clip.
class AnimationStateEventBehaviour : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;

 private:
  struct Cue {
    std::shared_ptr<AnimationStateEvent> Event;
    int TimesFired = 0;
  };

  Handle<AnimationStateEventController> controller;
  std::vector<Cue> cachedEvents;
  /// Within the current loop.
  float stateTime = 0;
  int loopCount = 0;
};

}  // namespace tarvo
