#pragma once

#include <array>
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/template.h"
#include "engine/ui/rect_shorthand.h"

namespace tarvo {

class Camera;

/// Indices into a `Vec2`.
inline constexpr int HORIZONTAL = 0;
inline constexpr int VERTICAL = 1;

/// Gives a node a rectangle that hangs between two anchors, which are fractions of its parent's rectangle,
/// and keeps the node's local x and y on the rectangle's pivot. Moving the node moves the rectangle too. A
/// new one fills its parent. A node without one passes its parent's rectangle on to its children.
class RectTransform : public Component, public NodeBuilder {
 public:
  void Describe(Fields& fields) override;

  Vec2 AnchorMin() const { return anchorMin; }
  Vec2 AnchorMax() const { return anchorMax; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetAnchors(Vec2 point) { SetAnchors(point, point); }
  /// Whether the anchors lie apart along that axis, so that its length follows the parent's.
  bool Stretches(int axis) const { return anchorMin[axis] != anchorMax[axis]; }

  Vec2 Pivot() const { return pivot.value_or(Vec2(0.5f)); }
  void SetPivot(Vec2 value);
  /// The pivot's offset from its place between the anchors.
  Vec2 AnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(Vec2 value);
  /// How much larger the rectangle is than the space between its anchors.
  Vec2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(Vec2 value);
  /// The bottom left corner's offset from `AnchorMin`, and the top right corner's from `AnchorMax`.
  Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * Pivot(); }
  Vec2 OffsetMax() const { return OffsetMin() + sizeDelta; }
  void SetOffsets(Vec2 min, Vec2 max);

  /// In the node's own space, where the pivot is the origin.
  Rect LocalRect() const { return {-Pivot().x * Width(), -Pivot().y * Height(), Width(), Height()}; }
  Vec2 Size() const { return ParentRect().Size() * (anchorMax - anchorMin) + sizeDelta; }
  float Width() const { return Size().x; }
  float Height() const { return Size().y; }
  /// These keep the anchors and the pivot where they are.
  void SetSize(Vec2 size);
  void SetLength(int axis, float length);

  /// Bottom left, top left, top right, bottom right.
  std::array<Vec3, 4> WorldCorners() const;

  // The camera is that of the canvas; with none, world units are screen pixels.

  /// Where a line of sight meets the rectangle's plane; nothing when it runs along or away from it.
  std::optional<Vec2> ScreenToLocal(Vec2 screenPoint, const Camera* camera) const;
  std::optional<Vec3> ScreenToWorld(Vec2 screenPoint, const Camera* camera) const;
  bool ContainsScreenPoint(Vec2 screenPoint, const Camera* camera) const;
  /// The pixels it covers, through the camera of the canvas it is on.
  Rect ScreenRect() const;

  /// For layout groups: the span in the parent's space. A span that was given before is not applied again, so
  /// that an item which is being dragged or animated stays where it was put.
  void Assign(int axis, float start, float length);
  /// Brings this node and those below it up to date with fields that were written directly, as clips do.
  void Place();

 protected:
  void OnAttached() override;
  void OnCreate() override { Place(); }
  void OnParentChanged(bool keptWorld) override;
  void OnLocalPositionChanged() override;

 private:
  void BuildNodes() override;
  Rect ParentRect() const;
  Vec2 AnchorPoint() const;
  static void PlaceChildren(const Node& node);

  Vec2 anchorMin{0};
  Vec2 anchorMax{1};
  std::optional<Vec2> pivot;
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{0};
  RectShorthand shorthand;

  struct Placement {
    const Node* Parent;
    Vec2 Position;
    Rect Area;
  };
  std::optional<Placement> placed;
  std::array<std::optional<Vec4>, 2> assigned;
};

/// The node's rectangle; one that fills the parent is added when it has none.
RectTransform& RectOf(Node& node);
inline RectTransform& RectOf(const Component& component) {
  return RectOf(component.GetNode());
}

}  // namespace tarvo
