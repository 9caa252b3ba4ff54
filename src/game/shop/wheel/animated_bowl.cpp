/*
 * Copies the flag `open` to the bool of each animator below the node, but only when the flag
 * changes, so a direct Open() or Close() holds until then.
 */
#include "game/shop/wheel/animated_bowl.h"

#include "engine/anim/animator.h"

namespace tarvo {
namespace {

const RegisterComponent<AnimatedBowl> REGISTRATION("AnimatedBowl");
const RegisterComponent<FortuneWheelBowl> BOWL_REGISTRATION("FortuneWheelBowl");

}  // namespace

void AnimatedBowl::Describe(Fields& fields) {
  fields.Optional("openOnCreate", openOnCreate);
}

void AnimatedBowl::OnCreate() {
  for (Animator* animator : GetNode().GetAllInChildren<Animator>()) {
    animators.emplace_back(*animator);
  }
  // lastOpen is still false, so the first Update sees a change and opens the bowl.
  if (openOnCreate) open = true;
}

void AnimatedBowl::Update() {
  if (open == lastOpen) return;
  SetAll(open);
  lastOpen = open;
}

void AnimatedBowl::Open() {
  SetAll(true);
}

void AnimatedBowl::Close() {
  SetAll(false);
}

void AnimatedBowl::SetAll(bool value) {
  for (const Handle<Animator>& animator : animators) {
    // A handle is empty once its animator is gone.
    if (animator) animator->SetBool(OPEN_TRIGGER_NAME, value);
  }
}

}  // namespace tarvo
