/*
 * Lets the pointer either carry an item or scroll the list around it. OnBeginDrag claims the drag,
 * which an engine service records for all handlers, and passes the press to the list as well.
 * OnDrag keeps scrolling until the pull is far enough; StartDrag then ends the list's press and
 * lifts the item. EndDrag gives up the claim and puts the item back if it has no new parent.
 */
#include "game/shell/widgets/drag/drag_handler.h"

#include "engine/os/display.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"

namespace tarvo {
namespace {

const RegisterComponent<DragHandler> REGISTRATION("DragHandler");

struct CurrentDrag {
  Handle<DragHandler> Item;
};

}  // namespace

DragHandler* DragHandler::ActiveItem() {
  return Engine::Service<CurrentDrag>().Item;
}

void DragHandler::Describe(Fields& fields) {
  fields.Optional("detachFromParent", detachFromParent);
  fields.Optional("minDragDistance", minDragDistance);
}

void DragHandler::InitHandler(bool force) {
  // A repeated call keeps the first home unless it is forced.
  if (std::exchange(initialized, true) && !force) return;
  awakeParent = GetNode().Parent();
  awakePos = GetNode().LocalPosition();
  parentCV = GetInParent<Canvas>();
  // Found while the item is still inside its list; once lifted out, it could not find the list
  // from its parents.
  parentScrollRect = GetInParent<ScrollView>();
}

void DragHandler::OnBeginDrag(PointerEvent& pointer) {
  if (ActiveItem()) return;
  InitHandler(/*force=*/false);
  // An item that may not be dragged makes no claim, but its list below still gets the press and
  // scrolls.
  if (DragEnabled) Engine::Service<CurrentDrag>().Item = this;
  dragStarted = false;
  startPos = GetNode().LocalPosition();
  startParent = GetNode().Parent();
  startGlobalPos = pointer.Position;
  if (!spawnParent) spawnParent = startParent;
  if (!parentScrollRect) return;
  scrollingPointer = pointer.shared_from_this();
  parentScrollRect->OnBeginDrag(pointer);
}

void DragHandler::OnDrag(PointerEvent& pointer) {
  if (IsAnotherActive()) return;
  // With no list, an item already lifted or no distance to cover, the pointer moves the item and
  // not the list.
  if (!parentScrollRect || dragStarted || minDragDistance <= 0) {
    // Only as the active item: a second finger's item, which took no drag, would never be put back.
    if (!DragEnabled || !IsManagingDragEvents()) return;
    if (!dragStarted) StartDrag();
    FollowPointer(pointer);
  } else if (DragEnabled && IsManagingDragEvents() && IsPulledOutOfList(pointer)) {
    StartDrag();
  } else {
    parentScrollRect->OnDrag(pointer);
  }
}

void DragHandler::BeginDragToPosition(PointerEvent& pointer) {
  OnBeginDrag(pointer);
  // Comes before OnDrag, which then follows the pointer at once whatever the minimum distance.
  StartDrag();
  OnDrag(pointer);
}

void DragHandler::StartDrag() {
  dragStarted = true;
  // Must be read before SetParent takes the item out of its list.
  if (GetNode().Parent() == spawnParent.Get()) spawnSiblingIndex = GetNode().SiblingIndex();
  if (detachFromParent && parentCV) GetNode().SetParent(&parentCV->GetNode());
  // The list lets go of the press without being flung.
  if (const auto pointer = std::exchange(scrollingPointer, nullptr); pointer && parentScrollRect) {
    // The qualified call passes by an override in a derived list, while EndDrag goes through it.
    parentScrollRect->ScrollView::OnEndDrag(*pointer);
  }
  if (auto* carousel = parentScrollRect.As<AdvancedScrollRect>()) carousel->FixScrollPosition();
  // Otherwise the item under the pointer would catch the raycasts meant for what lies beneath it.
  // EndDrag turns this back on.
  GetNode().GetOrAdd<CanvasGroup>().BlocksRaycasts = false;
  onDragStarted.Raise(*this);
}

void DragHandler::EndDrag() {
  if (IsAnotherActive()) return;
  if (const auto pointer = std::exchange(scrollingPointer, nullptr); pointer && parentScrollRect) {
    // The press is still held here only if the item was never lifted, so the list ends it in the
    // usual way.
    parentScrollRect->OnEndDrag(*pointer);
  }
  // Cleared before onDragFinished, whose listeners then find no active item.
  Engine::Service<CurrentDrag>().Item = nullptr;
  if (auto* group = Get<CanvasGroup>()) group->BlocksRaycasts = true;

  const Node* parent = GetNode().Parent();
  // Its old parent, or the canvas that StartDrag moved it to, means that nobody has taken it.
  // Under another parent it stays where it is.
  const bool isUnclaimed = parent == startParent || (parentCV && parent == &parentCV->GetNode());
  if (startParent && isUnclaimed) PlaceUnder(startParent, startPos);
  if (std::exchange(dragStarted, false)) onDragFinished.Raise(*this);
}

void DragHandler::ResetToSpawnParent() {
  if (spawnParent) return PlaceUnder(spawnParent, startPos);
  // An item that was never dragged has no spawn parent and needs its noted home, even if Start has
  // not run yet.
  InitHandler(/*force=*/false);
  PlaceUnder(awakeParent, awakePos);
}

void DragHandler::MoveToPosition(Node& newParent) {
  GetNode().SetParent(&newParent);
  GetNode().ResetLocalTransform();
}

bool DragHandler::IsPulledOutOfList(const PointerEvent& pointer) const {
  const bool alongX = parentScrollRect->Horizontal;
  const bool alongY = parentScrollRect->Vertical;
  const Vec2 offset = InScreenFractions(startGlobalPos, pointer.Position);
  // A list that scrolls both ways goes by the whole distance; one that scrolls neither way gives
  // the item up at once.
  if (alongX == alongY) return !alongX || glm::length(offset) > minDragDistance;
  // In a horizontal list with a minimum of 0.1, on a screen 1000 pixels high, 150 upwards lifts
  // the item, and no sideways distance does.
  return std::abs(alongX ? offset.y : offset.x) > minDragDistance;
}

void DragHandler::FollowPointer(const PointerEvent& pointer) {
  if (!parentCV) return;
  if (const auto point = RectOf(*parentCV).ScreenToWorld(pointer.Position, parentCV->EventCamera())) {
    GetNode().SetPosition(*point);
  }
}

void DragHandler::PlaceUnder(Node* parent, Vec3 localPosition) {
  if (GetNode().Parent() != parent) {
    GetNode().SetParent(parent);
    // Back in its list, an item takes its old place, so that the list keeps its order.
    if (parent == spawnParent.Get() && spawnSiblingIndex >= 0 && spawnSiblingIndex < parent->ChildCount())
      GetNode().SetSiblingIndex(spawnSiblingIndex);
  }
  // Set after the parent, since it is relative to it.
  GetNode().SetLocalPosition(localPosition);
}

Vec2 InScreenFractions(Vec2 from, Vec2 to) {
  return (to - from) / Vec2(Display::Size());
}

}  // namespace tarvo
