#pragma once

#include <vector>

#include "engine/anim/state_behaviour.h"

namespace tarvo {

/// Plays sounds of the `PlayAnimationAudio` beside the animator as its state passes their times: each once
/// for each entry, and no more than one a frame.
class AnimationStateAudioBehaviour : public StateBehaviour {
 public:
  void Describe(Fields& fields) override;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;

  std::vector<int> EventIndexes;
  /// Normalized, rising, and parallel to `EventIndexes`.
  std::vector<float> TriggerTimes;

 protected:
  std::size_t CurrentEventIndex = 0;
};

}  // namespace tarvo
