/*
 * Plays the clip named after animType when an animator state starts, and again at each loop of a
 * looping state. Each state leaves its out time on the character, and the next one to enter uses
 * it as its blend.
 */
#include "game/battle/behaviours/anim_clip_trigger_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "game/battle/character/battle_character_controller.h"

namespace tarvo {

const RegisterStateBehaviour<AnimClipTriggerBehaviour> REGISTRATION("AnimClipTriggerBehaviour");

void AnimClipTriggerBehaviour::Describe(Fields& fields) {
  fields.Required("animType", animType);
  fields.Optional("p1outTransitionTime", p1outTransitionTime);
  fields.Optional("p2outTransitionTime", p2outTransitionTime);
}

void AnimClipTriggerBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
  iteration = 1;
  float blend = 0;
  // Takes the time left by the previous state and stores this one's own: with p1outTransitionTime
  // at 0.2, the state entered after this one blends over 0.2 for the left player. Without a
  // character there is no blend.
  if (auto* character = animator.GetInParent<BattleCharacterController>()) {
    blend = std::exchange(character->NextAnimStateTransitionTime,
                          character->PlayerSideLeft ? p1outTransitionTime : p2outTransitionTime);
  }
  Play(blend, state.NormalizedTime, animator);
}

void AnimClipTriggerBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
  // At normalized time 1.05 with iteration 1, the clip restarts at 0.05, and iteration 2 then
  // holds off the next restart until the time passes 2.
  if (!state.Loop || state.NormalizedTime <= static_cast<float>(iteration)) return;
  ++iteration;
  Play(0, Repeat(state.NormalizedTime, 1), animator);
}

void AnimClipTriggerBehaviour::Play(float blend, float offset, Animator& animator) const {
  auto* player = animator.Get<ClipPlayer>();
  if (!player) return;
  if (blend <= 0) player->Stop();
  if (player->CrossFade(EnumName(animType), blend) && offset > 0) player->SetNormalizedTime(offset);
}

}  // namespace tarvo
