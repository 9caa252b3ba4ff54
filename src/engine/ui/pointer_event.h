// What a component implements to hear of pointers. An enabled listener makes its node's rectangle catch them,
// and each event goes to the nearest node at or above the one that was hit that listens for its kind.
#pragma once

#include <memory>

#include "engine/scene/handle.h"
#include "engine/scene/maths.h"

namespace tarvo {

class Camera;
class Node;

/// One press of a finger or of the mouse, kept current until it is released. A listener that follows the
/// press across frames keeps `shared_from_this()`. Positions are screen pixels.
struct PointerEvent : std::enable_shared_from_this<PointerEvent> {
  bool IsMoving() const { return Delta != Vec2(0); }

  int PointerId = 0;
  Vec2 Position{0};
  Vec2 Delta{0};  ///< Since the previous frame.
  Vec2 PressPosition{0};
  Handle<Camera> PressCamera;  ///< That of the canvas that was pressed; none for an overlay.
  Handle<Node> Hovered;        ///< What is under the pointer now.
  Handle<Node> Pressed;        ///< The node that gets the release.
  Handle<Node> Dragged;        ///< The node that gets the drag.
  int ClickCount = 1;          ///< 2 for the second press of a double tap, and so on.
  bool IsDragging = false;
  bool CanClick = true;  ///< Cleared when another node than the pressed one takes the drag.
};

class PointerListener {
 protected:
  virtual ~PointerListener() = default;
};

class PressListener : public virtual PointerListener {
 public:
  virtual void OnPointerDown(PointerEvent& /*pointer*/) {}
  /// Also when another node takes the press away as a drag.
  virtual void OnPointerUp(PointerEvent& /*pointer*/) {}
  /// The pointer left the pressed node, or was lifted.
  virtual void OnPointerExit(PointerEvent& /*pointer*/) {}
};

class ClickListener : public virtual PointerListener {
 public:
  /// Pressed and released on this node; after `OnPointerUp` and before `OnEndDrag`.
  virtual void OnPointerClick(PointerEvent& pointer) = 0;
};

class DragListener : public virtual PointerListener {
 public:
  /// Asked when the pointer has moved far enough. Refusing offers the drag to the nodes above.
  virtual bool WantsDrag(const PointerEvent& /*pointer*/) const { return true; }
  virtual void OnBeginDrag(PointerEvent& /*pointer*/) {}
  virtual void OnDrag(PointerEvent& /*pointer*/) {}
  virtual void OnEndDrag(PointerEvent& /*pointer*/) {}
};

class DropListener : public virtual PointerListener {
 public:
  /// A drag ended over this node. The dragged node hears of its end afterwards.
  virtual void OnDrop(PointerEvent& pointer) = 0;
};

class WheelListener : public virtual PointerListener {
 public:
  /// False offers the turn to the nodes above.
  virtual bool OnWheel(Vec2 notches) = 0;
};

/// Narrows where its node, and all below it, can be hit.
class HitFilter {
 public:
  virtual bool AcceptsHit(Vec2 screenPoint, const Camera* camera) const = 0;

 protected:
  ~HitFilter() = default;
};

}  // namespace tarvo
