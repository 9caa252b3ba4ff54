/*
 * Ties the end of a screen's transition to the animator's state exits. Play stores the action and
 * then sets the animator's bool; the subscription from OnCreate runs that action at an exit.
 */
#include "game/shell/transitions/screen_transition_controller.h"

#include "engine/anim/animator.h"
#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {
namespace {

const RegisterComponent<ScreenTransitionController> REGISTRATION("ScreenTransitionController");

}  // namespace

void ScreenTransitionController::OnCreate() {
  auto* callback = Get<GenericAnimationCallback>();
  if (!callback) return;
  callback->onStateExit.Subscribe(this, [this](int, int) {
    // Emptied before the call, so an action may start another transition without losing the new
    // action.
    if (const auto action = std::exchange(onTransitionEnd, nullptr)) action();
  });
}

bool ScreenTransitionController::HasController() const {
  const auto* animator = Get<Animator>();
  return animator && animator->Controller() && Get<GenericAnimationCallback>();
}

void ScreenTransitionController::Play(bool isOn, std::function<void()> onEnd) {
  // An action that is still waiting is dropped without being run.
  onTransitionEnd = std::move(onEnd);
  if (auto* animator = Get<Animator>()) animator->SetBool(TRANSITION_TOGGLE, isOn);
}

}  // namespace tarvo
