/*
 * Puts an override controller over the animator's base controller at the start and swaps clips
 * into its named slots. Alternatives are drawn from the back of a shuffled list, and each draw
 * also records the clip's length, which the timing in Update relies on. Draws come from the start
 * and from RandomizeOnExitBehaviour; Update itself only fires triggers, and only when ManageUpdate
 * is set.
 */
#include "game/battle/behaviours/random_animation.h"

#include "base/random_source.h"
#include "engine/anim/animator.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

const RegisterComponent<RandomAnimation> REGISTRATION("RandomAnimation");
const RegisterStateBehaviour<RandomizeOnExitBehaviour> BEHAVIOUR_REGISTRATION("RandomizeOnExitBehaviour");

constexpr float INTRO_DELAY = 0.1f;

float LengthOf(const std::shared_ptr<Clip>& clip) {
  return clip ? clip->Length() : 0;
}

}  // namespace

void RandomAnimation::Describe(Fields& fields) {
  fields.Optional("Entry1Clip", Entry1Clip);
  fields.Optional("Entry2Clip", Entry2Clip);
  fields.Optional("IdleClip", IdleClip);
  fields.Optional("AltClips", AltClips);
  fields.Optional("ManageUpdate", ManageUpdate);
  fields.Optional("TimeBetweenAlternative", TimeBetweenAlternative);
}

// Follows the chain of overrides down to the controller that has no base, so a new override never
// stacks on an older one.
std::shared_ptr<AnimatorController> RandomAnimation::GetEffectiveController(const Animator& animator) {
  std::shared_ptr<AnimatorController> controller = animator.Controller();
  while (controller && controller->Base()) {
    controller = controller->Base();
  }
  return controller;
}

void RandomAnimation::Start() {
  animator = Get<Animator>();
  if (!animator || !animator->Controller()) return;
  overrideController = AnimatorController::Override(GetEffectiveController(*animator));
  OverrideAnimationClip("RandomEntry1", Entry1Clip);
  OverrideAnimationClip("RandomEntry2", Entry2Clip);
  OverrideAnimationClip("RandomIdle", IdleClip);
  OverrideAlternativeClip();
  animator->SetController(overrideController);
  nextStepTime = Time::Elapsed() + INTRO_DELAY;
}

void RandomAnimation::OverrideAnimationClip(const std::string& name, std::shared_ptr<Clip> clip) {
  if (overrideController && clip) overrideController->SetClip(name, std::move(clip));
}

// With three clips, three calls use up the list and the fourth shuffles a new one, so the clip
// that ended one round may open the next.
void RandomAnimation::OverrideAlternativeClip() {
  if (ShuffledClips.empty()) {
    ShuffledClips = AltClips;
    // Empty entries must go before the draw, because the length of the drawn clip is read without
    // a check.
    std::erase(ShuffledClips, nullptr);
    Engine::Random().Shuffle(ShuffledClips);
  }
  if (ShuffledClips.empty()) return;
  AlternativeAnimationTime = ShuffledClips.back()->Length();
  OverrideAnimationClip("RandomAlternative", ShuffledClips.back());
  ShuffledClips.pop_back();
}

void RandomAnimation::Update() {
  const double now = Time::Elapsed();
  if (!ManageUpdate || !animator || now <= nextStepTime) return;
  switch (nextStep) {
    case Step::EnterIntro:
      animator->SetTrigger("enter_intro_loop");
      nextStep = Step::ExitIntro;
      // Without an entry clip the length is 0, and the next step follows on the next later frame.
      nextStepTime = now + LengthOf(Entry1Clip);
      break;
    case Step::ExitIntro:
      animator->SetTrigger("exit_intro_loop");
      nextStep = Step::EnterAlternative;
      nextStepTime = now + AlternativeAnimationTime;
      break;
    case Step::EnterAlternative:
      animator->SetTrigger("enter_alternative");
      // The step stays the same, so this repeats for good. An alternative of 4 seconds, an idle
      // clip of 2 and a gap of 3 give a trigger about every 9 seconds.
      nextStepTime = now + AlternativeAnimationTime + LengthOf(IdleClip) + TimeBetweenAlternative;
      break;
  }
}

void RandomizeOnExitBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
  if (auto* variety = animator.Get<RandomAnimation>()) variety->OverrideAlternativeClip();
}

}  // namespace tarvo
