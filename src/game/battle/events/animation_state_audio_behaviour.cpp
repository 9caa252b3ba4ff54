/*
 * Walks through two parallel lists with one index, which goes back to 0 on entry and moves on as
 * each time is passed.
 */
#include "game/battle/events/animation_state_audio_behaviour.h"

#include "engine/anim/animator.h"
#include "game/battle/events/play_animation_audio.h"

namespace tarvo {

const RegisterStateBehaviour<AnimationStateAudioBehaviour> REGISTRATION("AnimationStateAudioBehaviour");

void AnimationStateAudioBehaviour::Describe(Fields& fields) {
  fields.Optional("EventIndexes", EventIndexes);
  fields.Optional("TriggerTimes", TriggerTimes);
}

void AnimationStateAudioBehaviour::OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {
  CurrentEventIndex = 0;
}

void AnimationStateAudioBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
  // The shorter list sets the end, so an entry without its partner is not reached.
  if (CurrentEventIndex >= std::min(EventIndexes.size(), TriggerTimes.size())) return;
  if (TriggerTimes[CurrentEventIndex] >= state.NormalizedTime) return;
  // With times 0.2 and 0.25 and a frame at 0.3, the second sound waits for the next update.
  const int sound = EventIndexes[CurrentEventIndex++];
  if (auto* audio = animator.Get<PlayAnimationAudio>()) audio->PlayAudioEvent(sound);
}

}  // namespace tarvo
