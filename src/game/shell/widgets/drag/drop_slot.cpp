/*
 * Holds at most one draggable item and carries it in and out of the slot as the pointer drops,
 * drags and lets go. A drop hands the active item to `SetItem`, which releases the previous
 * occupant before it takes the new one. A drag that starts on the slot is passed on to the held
 * item once the pointer is far enough away, and the end of that drag decides whether the item
 * leaves.
 */
#include "game/shell/widgets/drag/drop_slot.h"

#include "engine/render/camera.h"

namespace tarvo {
namespace {

const RegisterComponent<DropSlot> REGISTRATION("DropSlot");

}  // namespace

void DropSlot::Describe(Fields& fields) {
  fields.Optional("actionWhenDropped", actionWhenDropped);
  fields.Optional("AllowDragOut", AllowDragOut);
  fields.Optional("DragDistance", DragDistance);
  fields.Optional("AllowRelease", AllowRelease);
  fields.Optional("ReleaseDistance", ReleaseDistance);
}

bool DropSlot::SetItem(DragHandler& item) {
  if (currentObject == &item) return false;
  ReleaseCurrentItem();
  currentObject = item;
  if (actionWhenDropped == ActionOnPlace::DISABLE) item.GetNode().SetActive(false);
  if (actionWhenDropped == ActionOnPlace::FITINPOSITION) item.MoveToPosition(GetNode());
  return true;
}

bool DropSlot::ReleaseCurrentItem() {
  DragHandler* item = currentObject;
  if (!item) return false;
  item->GetNode().SetActive(true);
  if (actionWhenDropped == ActionOnPlace::FITINPOSITION) item->ResetToSpawnParent();
  // `OnEndDrag` clears the flag before it releases, so this ends just a drag that is still under
  // way.
  if (IsCurrentObjectDragged) item->EndDrag();
  currentObject = nullptr;
  return true;
}

void DropSlot::OnDrop(PointerEvent&) {
  const Handle<DragHandler> item = DragHandler::ActiveItem();
  if (!item) return;
  if (SetItem(*item)) {
    CallElementChangedEvent();
  } else {
    item->ResetToSpawnParent();
  }
  // An item that has just been hidden hears no more of the pointer, and would block every later drag.
  if (item && !item->GetNode().IsActiveInHierarchy()) item->EndDrag();
}

void DropSlot::OnDrag(PointerEvent& pointer) {
  if (!currentObject) return;
  if (IsCurrentObjectDragged) return currentObject->OnDrag(pointer);
  // With a `DragDistance` of 0.1, a pointer 0.08 of the screen away changes nothing, and one at
  // 0.12 starts the drag.
  if (DragHandler::ActiveItem() || !AllowDragOut || DistanceTo(pointer) <= DragDistance) return;
  DraggedObject = currentObject;
  currentObject->BeginDragToPosition(pointer);
  IsCurrentObjectDragged = true;
}

void DropSlot::OnEndDrag(PointerEvent& pointer) {
  if (!std::exchange(IsCurrentObjectDragged, false)) return;
  if (currentObject) currentObject->OnEndDrag(pointer);
  if (std::exchange(CancelNextRelease, false)) return;
  // An item that took the slot in the middle of the drag differs from `DraggedObject` and is kept.
  if (AllowRelease && currentObject && currentObject.Get() == DraggedObject &&
      DistanceTo(pointer) > ReleaseDistance) {
    ReleaseCurrentItem();
    CallElementChangedEvent();
  }
}

float DropSlot::DistanceTo(const PointerEvent& pointer) const {
  const Vec3 world = GetNode().Position();
  // Without a press camera the node's position is taken as screen coordinates directly.
  const Vec2 onScreen = pointer.PressCamera ? pointer.PressCamera->WorldToScreenPoint(world) : world;
  return glm::length(InScreenFractions(onScreen, pointer.Position));
}

}  // namespace tarvo
