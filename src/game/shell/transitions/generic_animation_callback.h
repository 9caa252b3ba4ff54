#pragma once

#include "engine/anim/state_behaviour.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

/// Beside an animator: tells its listeners about the states that carry a `GenericAnimationCallbackBehaviour`.
/// States and tags are given as their `NameHash`.
class GenericAnimationCallback : public Component {
 public:
  void Enter(int shortnameHash, int tagHash) const { onStateEnter(shortnameHash, tagHash); }
  void AnimUpdate(const AnimatorStateInfo& state) const { onStateUpdate(state); }
  void Exit(int shortnameHash, int tagHash) const { onStateExit(shortnameHash, tagHash); }

  Event<int, int> onStateEnter;
  Event<const AnimatorStateInfo&> onStateUpdate;
  /// At most once for each visit to a state.
  Event<int, int> onStateExit;
};

/// Reports its state to the `GenericAnimationCallback` on the animator's node.
class GenericAnimationCallbackBehaviour : public StateBehaviour {
 public:
  void Describe(Fields& fields) override;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

 private:
  bool FindCallback(Animator& animator);
  void ReportExit(const AnimatorStateInfo& state);

  bool useUpdateToCheckExitCallback = false;  // Reports the exit as soon as the clip has played once.
  bool exitCallbackActivated = false;
  Handle<GenericAnimationCallback> callbackComponent;
};

}  // namespace tarvo
