/*
 * Shows and hides a loading node, letting a closing animation play before the node is switched
 * off. The animation's exit event does the switching off, so `Hide` returns while the node is
 * still visible.
 */
#include "game/shell/transitions/loading_container.h"

#include "engine/anim/animator.h"
#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {
namespace {

const RegisterComponent<LoadingContainer> REGISTRATION("LoadingContainer");

}  // namespace

void LoadingContainer::Describe(Fields& fields) {
  fields.Optional("ContainerAnimator", containerAnimator);
}

void LoadingContainer::Initialize() {
  if (std::exchange(initialized, true)) return;
  GetNode().SetActive(false);
  if (!containerAnimator) containerAnimator = Get<Animator>();
  if (containerAnimator) animCallback = containerAnimator->Get<GenericAnimationCallback>();
  if (animCallback)
    animCallback->onStateExit.Subscribe(this, [this](int, int) { GetNode().SetActive(false); });
}

void LoadingContainer::Show() {
  Initialize();
  // A `Show` during the closing animation switches the node off and on again, which drops the
  // pending close.
  if (std::exchange(isClosing, false)) GetNode().SetActive(false);  // Starts the animator afresh.
  GetNode().SetActive(true);
}

void LoadingContainer::Hide() {
  // Without a callback no exit would ever arrive, and an inactive node plays no animation, so both
  // are switched off at once.
  if (!animCallback || !GetNode().IsActiveInHierarchy()) return GetNode().SetActive(false);
  isClosing = true;
  containerAnimator->SetTrigger(CLOSE_TRIGGER_NAME);
}

}  // namespace tarvo
