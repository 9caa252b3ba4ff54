#pragma once

#include "engine/anim/state_behaviour.h"

namespace tarvo {

/// Switches the animator's node off when its state is left.
class DisableOnExitAnimationBehaviour : public StateBehaviour {
 public:
  void Describe(Fields& fields) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

  /// Takes the whole character off the stage instead, where there is one.
  bool applyToAnimationStateEventControllerObject = false;
};

}  // namespace tarvo
