#pragma once

#include "engine/anim/state_behaviour.h"

namespace tarvo {

/// Destroys the animator's node when its state is left.
class DestroyOnExitAnimationBehaviour : public StateBehaviour {
 public:
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;
};

}  // namespace tarvo
