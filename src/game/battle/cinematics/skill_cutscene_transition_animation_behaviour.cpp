/*
 * Lets an animator state play through once, then either starts a cut-scene and waits for it or
 * moves the animator on at once. Both ways end in the same trigger, set directly or from the
 * cut-scene's finish callback. The activatedCutScene flag limits this to one attempt for each
 * entry into the state.
 */
#include "game/battle/cinematics/skill_cutscene_transition_animation_behaviour.h"

#include "base/log.h"
#include "engine/anim/animator.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/cinematics/skill_cut_scene_controller.h"
#include "game/battle/director/battle_manager.h"

namespace tarvo {

const RegisterStateBehaviour<SkillCutsceneTransitionAnimationBehaviour> REGISTRATION(
    "SkillCutsceneTransitionAnimationBehaviour");

void SkillCutsceneTransitionAnimationBehaviour::Describe(Fields& fields) {
  fields.Optional("PauseAnimation", PauseAnimation);
  fields.Optional("selectedCutSceneFieldIndex", selectedCutSceneFieldIndex);
}

void SkillCutsceneTransitionAnimationBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  activatedCutScene = false;
  // A cut-scene whose state was interrupted has left it set.
  animator.ResetTrigger(NEXT_STATE_TRIGGER);
}

void SkillCutsceneTransitionAnimationBehaviour::OnStateUpdate(Animator& animator,
                                                              const AnimatorStateInfo& state) {
  if (activatedCutScene || state.NormalizedTime < 1) return;
  // Set before the attempt, so a cut-scene that cannot start is not tried, and logged, again on
  // the next frame.
  activatedCutScene = true;
  if (!StartCutScene(animator)) animator.SetTrigger(NEXT_STATE_TRIGGER);
}

bool SkillCutsceneTransitionAnimationBehaviour::StartCutScene(Animator& animator) const {
  if (BattleManager::instance()->BattleMode == BattleMode::AnimationTest) return false;

  const auto* character = animator.GetInParent<BattleCharacterController>();
  const auto cutScenes = character ? character->CutSceneAnimations : CharacterDefinition::AnimCutScenes();
  // Any index other than 0 selects the outro.
  const Node* selected = selectedCutSceneFieldIndex == 0 ? cutScenes.superIntro : cutScenes.superOutro;
  auto* cutScene = selected ? selected->Get<SkillCutSceneController>() : nullptr;
  if (!cutScene) Log::Error("Attached to the animation controller->CutSceneAnimationPrefab is null");
  // PauseAnimation is tested after the lookup, so a missing cut-scene is logged even when it would
  // have been left out.
  if (!cutScene || !PauseAnimation) return false;

  cutScene->StartAnimating(character->PlayerSideLeft);
  // The callback holds the animator by reference, hence the tie to the animator's life.
  cutScene->ExitCutSceneEvent(
      WhileAlive(&animator, [&animator] { animator.SetTrigger(NEXT_STATE_TRIGGER); }));
  return true;
}

}  // namespace tarvo
