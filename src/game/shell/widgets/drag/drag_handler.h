#pragma once

#include <memory>

#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event.h"

namespace tarvo {

class Canvas;
class ScrollView;

/// Makes an item draggable. In a list, movement along the list scrolls it and movement across picks the item
/// up. It goes back to where it started unless a `DropSlot` has moved it. One item is dragged at a time.
class DragHandler : public Component, public DragListener {
 public:
  /// The item that owns the drag, or null.
  static DragHandler* ActiveItem();

  void Describe(Fields& fields) override;

  /// Notes where the item is at home. Screens force it after rebuilding or sorting a list.
  void InitHandler(bool force);

  void OnBeginDrag(PointerEvent& pointer) override;
  void OnDrag(PointerEvent& pointer) override;
  void OnEndDrag(PointerEvent&) override { EndDrag(); }
  /// How a slot hands its item to the pointer.
  void BeginDragToPosition(PointerEvent& pointer);
  /// Picks the item up.
  void StartDrag();
  void EndDrag();

  void ResetToSpawnParent();
  void MoveToPosition(Node& newParent);

  /// Whether this item has taken the drag; a card ignores taps meanwhile.
  bool IsManagingDragEvents() const { return ActiveItem() == this; }

  Event<DragHandler&> onDragStarted;
  Event<DragHandler&> onDragFinished;
  bool DragEnabled = true;
  /// Lifts the item out of its list while it is dragged, so that it is not clipped.
  bool detachFromParent = true;
  /// The fraction of the screen that picks the item up; 0 or less does so at once.
  float minDragDistance = 0;

 protected:
  void Start() override { InitHandler(/*force=*/false); }

 private:
  bool IsAnotherActive() const { return ActiveItem() && ActiveItem() != this; }
  bool IsPulledOutOfList(const PointerEvent& pointer) const;
  void FollowPointer(const PointerEvent& pointer);
  void PlaceUnder(Node* parent, Vec3 localPosition);

  Handle<Node> awakeParent;
  Vec3 awakePos{0};
  Handle<Node> startParent;
  Vec3 startPos{0};
  Vec2 startGlobalPos{0};
  /// The first parent that the item was dragged from.
  Handle<Node> spawnParent;
  /// Its place among the spawn parent's children when it last left them.
  int spawnSiblingIndex = -1;
  Handle<Canvas> parentCV;
  Handle<ScrollView> parentScrollRect;
  /// The press while the list, and not the item, is following it.
  std::shared_ptr<PointerEvent> scrollingPointer;
  bool initialized = false;
  bool dragStarted = false;
};

/// The offset between two screen points, in fractions of the screen's width and height.
Vec2 InScreenFractions(Vec2 from, Vec2 to);

}  // namespace tarvo
