/*
 * Steps through the trigger times with one index, passing at most one per update, so the times
 * must be in ascending order to sound when due.
 */
#include "game/battle/behaviours/rank_up_audio_behaviour.h"

#include "engine/anim/animator.h"
#include "game/battle/events/play_animation_audio.h"

namespace tarvo {

const RegisterStateBehaviour<RankUpAudioBehaviour> REGISTRATION("RankUpAudioBehaviour");

void RankUpAudioBehaviour::Describe(Fields& fields) {
  fields.Optional("TriggerTimes", TriggerTimes);
}

void RankUpAudioBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
  if (CurrentTriggerTime == TriggerTimes.size() || TriggerTimes[CurrentTriggerTime] >= state.NormalizedTime)
    return;
  ++CurrentTriggerTime;
  // The flag flips with each sound: starting from true the sounds are 0, 1, 0.
  const int sound = std::exchange(RankUp, !RankUp) ? 0 : 1;
  if (auto* audio = animator.Get<PlayAnimationAudio>()) audio->PlayAudioEvent(sound);
}

}  // namespace tarvo
