/*
 * Passes an animator's state events on to the `GenericAnimationCallback` beside it, which tells
 * its listeners. An exit is reported either when the clip has played through or when the state is
 * left, and one flag, cleared on entry, keeps the two from both reporting.
 */
#include "game/shell/transitions/generic_animation_callback.h"

#include "base/log.h"
#include "engine/anim/animator.h"

namespace tarvo {
namespace {

const RegisterComponent<GenericAnimationCallback> REGISTRATION("GenericAnimationCallback");
const RegisterStateBehaviour<GenericAnimationCallbackBehaviour> BEHAVIOUR(
    "GenericAnimationCallbackBehaviour");

}  // namespace

void GenericAnimationCallbackBehaviour::Describe(Fields& fields) {
  fields.Optional("UseUpdateToCheckExitCallback", useUpdateToCheckExitCallback);
}

void GenericAnimationCallbackBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
  if (!FindCallback(animator)) return;
  exitCallbackActivated = false;
  callbackComponent->Enter(state.ShortNameHash, state.TagHash);
}

void GenericAnimationCallbackBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
  constexpr float ANIM_END_RATIO = 1;
  if (!FindCallback(animator) || exitCallbackActivated) return;
  // At a normalized time of 0.9 listeners get an update; at 1.02, with the option on, they get the
  // exit. Later updates of the same visit are then silent.
  if (useUpdateToCheckExitCallback && state.NormalizedTime >= ANIM_END_RATIO) return ReportExit(state);
  callbackComponent->AnimUpdate(state);
}

void GenericAnimationCallbackBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo& state) {
  // Covers states left before their clip ended, and those without the option.
  if (FindCallback(animator) && !exitCallbackActivated) ReportExit(state);
}

void GenericAnimationCallbackBehaviour::ReportExit(const AnimatorStateInfo& state) {
  // Set before listeners run, so that one that makes the animator leave the state causes no second
  // report.
  exitCallbackActivated = true;
  callbackComponent->Exit(state.ShortNameHash, state.TagHash);
}

bool GenericAnimationCallbackBehaviour::FindCallback(Animator& animator) {
  // Looked up once and kept; an empty handle is looked up again at the next event.
  if (!callbackComponent) callbackComponent = animator.Get<GenericAnimationCallback>();
  if (!callbackComponent) {
    Log::Warning(
        "Trying to use a generic animation callback behaviour without a generic animation callback.");
  }
  return callbackComponent;
}

}  // namespace tarvo
