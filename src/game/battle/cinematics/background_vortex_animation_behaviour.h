#pragma once

#include <memory>

#include "engine/anim/state_behaviour.h"

namespace tarvo {

class CharacterDefinition;

/// Shows the character's vortex in place of the arena for as long as its state lasts.
class BackgroundVortexAnimationBehaviour : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

 private:
  /// Kept, because the director knows a look by its address.
  std::shared_ptr<const CharacterDefinition> definition;
};

}  // namespace tarvo
