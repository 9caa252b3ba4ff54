#pragma once

#include "game/battle/events/animation_state_audio_behaviour.h"

namespace tarvo {

/// Lets an animation that deals a full page of cards sound only for those that are there.
class LevelRewardsAudioBehaviour : public AnimationStateAudioBehaviour {
 public:
  /// Does nothing for an animator without this behaviour.
  static void Limit(const Animator& animator, std::size_t numRewards);

  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;

  std::size_t NumRewards = 0;
};

}  // namespace tarvo
