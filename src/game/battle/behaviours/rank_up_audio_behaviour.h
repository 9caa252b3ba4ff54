#pragma once

#include <vector>

#include "engine/anim/state_behaviour.h"

namespace tarvo {

/// Plays sounds 0 and 1 of the `PlayAnimationAudio` beside the animator by turns, as its state passes each of
/// the times. No time sounds twice.
class RankUpAudioBehaviour : public StateBehaviour {
 public:
  void Describe(Fields& fields) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;

  /// Whether sound 0 comes next: the screen sets it for a promotion.
  bool RankUp = false;

 private:
  std::vector<float> TriggerTimes;
  std::size_t CurrentTriggerTime = 0;
};

}  // namespace tarvo
