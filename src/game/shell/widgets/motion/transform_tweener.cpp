/*
 * Plays a list of transitions in order, each easing the node's local placement towards a marker
 * along a curve. `StartTween` sets the first one going, `Update` advances the timer and calls
 * `BeginTransition` for the next, and the run stops when the list is used up.
 */
#include "game/shell/widgets/motion/transform_tweener.h"

namespace tarvo {
namespace {

const RegisterComponent<TransformTweener> REGISTRATION("TransformTweener");

/// A straight blend along the shorter arc.
Quat BlendRotations(const Quat& from, const Quat& to, float t) {
  // A quaternion and its negative are the same rotation, so flipping the sign when the dot product
  // is negative picks the shorter way. A weighted sum is shorter than unit length, hence the
  // normalising.
  return glm::normalize(from * (1 - t) + (glm::dot(from, to) < 0 ? -to : to) * t);
}

}  // namespace

void TweenTarget::Describe(Fields& fields) {
  fields.Optional("TransitionCurve", TransitionCurve);
  fields.Required("TargetTransform", TargetTransform);
}

void TransformTweener::Placement::ApplyTo(Node& node) const {
  node.SetLocalPosition(Position);
  node.SetLocalRotation(Rotation);
  node.SetLocalScale(Scale);
}

void TransformTweener::Describe(Fields& fields) {
  fields.Optional("transitions", transitions);
  fields.Handler("StartTween", &TransformTweener::StartTween);
  fields.Handler("ResetTween", &TransformTweener::ResetTween);
}

void TransformTweener::StartTween() {
  BeginTransition(0);
  isTweening = true;
}

void TransformTweener::ResetTween() {
  created.ApplyTo(GetNode());
  currentIndex = 0;
  isTweening = false;
}

void TransformTweener::Update() {
  // This also guards the indexing below. A transition without keys ends the run, even if others
  // follow it.
  if (currentIndex >= transitions.size() || transitions[currentIndex].TransitionCurve.Keys.empty())
    isTweening = false;
  if (!isTweening) return;
  const TweenTarget& transition = transitions[currentIndex];
  tweenTimer += Time::DeltaTime();
  if (tweenTimer >= transition.TransitionEndTime()) return BeginTransition(currentIndex + 1);

  const float t = Clamp01(transition.TransitionCurve.Evaluate(tweenTimer));
  const Placement& from = transitionStart;
  // Read anew in each frame, so a marker that moves is followed.
  const Placement to = Placement::Of(*transition.TargetTransform);
  Placement{Lerp(from.Position, to.Position, t), BlendRotations(from.Rotation, to.Rotation, t),
            Lerp(from.Scale, to.Scale, t)}
      .ApplyTo(GetNode());
}

void TransformTweener::BeginTransition(std::size_t index) {
  currentIndex = index;
  // Each transition starts from where the node stands now, not from the previous marker, so the
  // pieces join without a jump.
  transitionStart = Placement::Of(GetNode());
  tweenTimer = 0;
}

}  // namespace tarvo
