#pragma once

#include "engine/anim/state_behaviour.h"

namespace tarvo {

/// Turns the hit reaction that finds its character without health into the knock-out, with its slow motion.
class FinalHitBehaviour : public StateBehaviour {
 public:
  void Describe(Fields& fields) override;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;

  /// Real seconds before the slow motion begins.
  int finalHitDelay = 0;
};

}  // namespace tarvo
