#pragma once

#include "engine/anim/state_behaviour.h"

namespace tarvo {

/// Shows one of the character's cut-scenes when its state has played through, and sets the trigger that the
/// state waits for when the cut-scene is over.
class SkillCutsceneTransitionAnimationBehaviour : public StateBehaviour {
 public:
  static constexpr std::string_view NEXT_STATE_TRIGGER = "EndCutscene";

  void Describe(Fields& fields) override;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;

 private:
  /// False when there is nothing to wait for.
  bool StartCutScene(Animator& animator) const;

  /// When false, the cut-scene is left out.
  bool PauseAnimation = true;
  /// 0 is the super's intro and 1 its outro.
  int selectedCutSceneFieldIndex = 0;
  bool activatedCutScene = false;
};

}  // namespace tarvo
