#pragma once

#include <vector>

#include "engine/anim/curve.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

struct TweenTarget {
  /// From seconds to how far the node has come, 0 to 1.
  Curve TransitionCurve;
  /// Its local position, rotation and scale are the goal.
  Handle<Node> TargetTransform;

  void Describe(Fields& fields);
  float TransitionEndTime() const { return TransitionCurve.EndTime(); }
};

/// Moves its node towards one marker after another.
class TransformTweener : public Component {
 public:
  void Describe(Fields& fields) override;

  void StartTween();
  /// Stops, and puts the node back as it was created.
  void ResetTween();

 private:
  struct Placement {
    static Placement Of(const Node& node) {
      return {node.LocalPosition(), node.LocalRotation(), node.LocalScale()};
    }
    void ApplyTo(Node& node) const;

    Vec3 Position{0};
    Quat Rotation = NO_ROTATION;
    Vec3 Scale{1};
  };

  void OnCreate() override { created = Placement::Of(GetNode()); }
  void Update() override;
  void BeginTransition(std::size_t index);

  std::vector<TweenTarget> transitions;
  Placement created;
  Placement transitionStart;
  float tweenTimer = 0;
  std::size_t currentIndex = 0;
  bool isTweening = false;
};

}  // namespace tarvo
