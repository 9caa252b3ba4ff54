#pragma once

#include "engine/scene/authored_event.h"
#include "engine/ui/pointer_event.h"

namespace tarvo {

class RectTransform;

/// Moves a content rectangle inside its parent, the viewport, by dragging or with the wheel. It glides on
/// after a fling and springs back from beyond its ends. Content smaller than the viewport rests at the side
/// of its pivot.
class ScrollView : public Component, public PressListener, public DragListener, public WheelListener {
 public:
  void Describe(Fields& fields) override;

  RectTransform& Content() const { return *content; }
  RectTransform& Viewport() const;

  /// 0 shows the content's left or bottom end, 1 its right or top end; beyond these it is overstretched.
  Vec2 NormalizedPosition() const;
  float HorizontalPosition() const { return NormalizedPosition().x; }
  float VerticalPosition() const { return NormalizedPosition().y; }
  /// These lay the content out first, and stop the movement along their axis.
  void SetHorizontalPosition(float value);
  void SetVerticalPosition(float value);
  void StopMovement() { Velocity = Vec2(0); }

  void OnPointerDown(PointerEvent& pointer) override;
  /// Leaves a drag across its direction to a scroll view around it.
  bool WantsDrag(const PointerEvent& pointer) const override;
  void OnBeginDrag(PointerEvent& pointer) override;
  void OnDrag(PointerEvent& pointer) override;
  void OnEndDrag(PointerEvent& pointer) override;
  bool OnWheel(Vec2 notches) override;

  bool Horizontal = false;
  bool Vertical = true;
  bool Inertia = true;
  bool Elastic = true;
  float DecelerationRate = 0.135f;  ///< What is left of the speed after a second.
  Vec2 Velocity{0};                 ///< In the viewport's units a second.
  AuthoredEvent<Vec2> onValueChanged;

 protected:
  /// A subclass that overrides these calls them.
  void LateUpdate() override;
  void OnDisable() override;

 private:
  /// The content's anchored positions at which it shows its right or top end, and its left or bottom end.
  struct Travel {
    float Least;
    float Most;
  };

  struct Grip {
    int PointerId;
    Vec2 PointerStart;
    Vec2 ContentStart;
  };

  bool Scrolls(int axis) const;
  Travel TravelAlong(int axis) const;
  void SetPosition(int axis, float value);
  float Coast(int axis, float position, float seconds);
  void ShowThumb(float position);

  Handle<RectTransform> content;
  Handle<RectTransform> thumb;
  std::optional<Grip> grip;
  Vec2 previousPosition{0};
};

}  // namespace tarvo
