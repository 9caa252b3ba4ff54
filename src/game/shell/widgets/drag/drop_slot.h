#pragma once

#include "game/shell/widgets/drag/drag_handler.h"

namespace tarvo {

enum class ActionOnPlace {
  JUSTSET,        ///< The item stays where it is.
  FITINPOSITION,  ///< It moves onto the slot.
  DISABLE,        ///< It is hidden.
};

/// Takes the item that is dropped on it, and can let it be dragged out again. What may go where, and what a
/// slot shows, is left to subclasses.
class DropSlot : public Component, public DropListener, public DragListener {
 public:
  void Describe(Fields& fields) override;

  /// False when the slot holds that item already. Neither of these two raises `onElementChanged`.
  virtual bool SetItem(DragHandler& item);
  /// False when the slot is empty.
  virtual bool ReleaseCurrentItem();
  void CallElementChangedEvent() { onElementChanged.Raise(*this); }
  DragHandler* CurrentObject() const { return currentObject; }

  void OnDrop(PointerEvent& pointer) override;
  void OnDrag(PointerEvent& pointer) override;
  void OnEndDrag(PointerEvent& pointer) override;

  Event<DropSlot&> onElementChanged;
  /// The next item dragged out is kept, however far away it is let go. For the source of a swap.
  bool CancelNextRelease = false;

 protected:
  ActionOnPlace actionWhenDropped = ActionOnPlace::JUSTSET;
  bool AllowDragOut = false;
  bool AllowRelease = false;
  /// Both are fractions of the screen.
  float DragDistance = 1;
  float ReleaseDistance = 1;
  bool IsCurrentObjectDragged = false;

 private:
  float DistanceTo(const PointerEvent& pointer) const;

  Handle<DragHandler> currentObject;
  Handle<DragHandler> DraggedObject;
};

}  // namespace tarvo
