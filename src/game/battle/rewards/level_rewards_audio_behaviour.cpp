/*
 * Passes state updates on to the base behaviour only while its event index is below a limit, which
 * `Limit` sets from outside.
 */
#include "game/battle/rewards/level_rewards_audio_behaviour.h"

#include "engine/anim/animator.h"

namespace tarvo {

const RegisterStateBehaviour<LevelRewardsAudioBehaviour> REGISTRATION("LevelRewardsAudioBehaviour");

void LevelRewardsAudioBehaviour::Limit(const Animator& animator, std::size_t numRewards) {
  if (auto* sounds = animator.GetBehaviour<LevelRewardsAudioBehaviour>()) sounds->NumRewards = numRewards;
}

void LevelRewardsAudioBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
  // With a limit of 3, indices 0 to 2 pass; the initial 0 lets none through.
  if (CurrentEventIndex < NumRewards) AnimationStateAudioBehaviour::OnStateUpdate(animator, state);
}

}  // namespace tarvo
