#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

/// Varies the idling of the animator beside it. It fills the slots "RandomEntry1", "RandomEntry2",
/// "RandomIdle" and "RandomAlternative", the last from a shuffled list, and can also fire the triggers.
class RandomAnimation : public Component {
 public:
  /// The controller beneath all overrides.
  static std::shared_ptr<AnimatorController> GetEffectiveController(const Animator& animator);

  void Describe(Fields& fields) override;

  /// Installs the next alternative; none comes again before all have come.
  void OverrideAlternativeClip();
  /// Does nothing before the start.
  void OverrideAnimationClip(const std::string& name, std::shared_ptr<Clip> clip);

 private:
  void Start() override;
  void Update() override;

  /// Which trigger comes next.
  enum class Step { EnterIntro, ExitIntro, EnterAlternative };

  std::shared_ptr<Clip> Entry1Clip;
  std::shared_ptr<Clip> Entry2Clip;
  std::shared_ptr<Clip> IdleClip;
  std::vector<std::shared_ptr<Clip>> AltClips;
  bool ManageUpdate = false;
  float TimeBetweenAlternative = 0;

  float AlternativeAnimationTime = 30;
  Handle<Animator> animator;
  std::shared_ptr<AnimatorController> overrideController;
  std::vector<std::shared_ptr<Clip>> ShuffledClips;
  Step nextStep = Step::EnterIntro;
  double nextStepTime = 0;
};

/// Has the `RandomAnimation` beside the animator install its next alternative when this state is left.
class RandomizeOnExitBehaviour : public StateBehaviour {
 public:
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;
};

}  // namespace tarvo
