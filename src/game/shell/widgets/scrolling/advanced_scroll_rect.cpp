/*
 * Builds elements from a template and steers the scroll content, by jumping or easing, to
 * positions recorded for them. `UpdateCarouselPositions` fills two lists that share an index, the
 * content positions and the element handlers, and the index-based calls depend on them. The
 * pointer and wheel handlers only set flags around the base scroll view's own movement. `Update`
 * then reads those flags: it continues a running snap, tells the elements their distances, reports
 * index changes, and starts a snap once a fling has slowed down.
 */
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"

#include <algorithm>

#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/controls/ui_sound.h"
#include "game/shell/resource_names.h"
#include "game/shell/widgets/drag/drag_handler.h"

namespace tarvo {
namespace {

const RegisterComponent<AdvancedScrollRect> REGISTRATION("AdvancedScrollRect");

}  // namespace

void AdvancedScrollRect::Describe(Fields& fields) {
  ScrollView::Describe(fields);
  fields.Optional("templateElement", templateElement);
  fields.Optional("isCarousel", isCarousel);
  fields.Optional("draggable", draggable);
  fields.Optional("minDragDistance", minDragDistance);
  fields.Optional("updateIndexWhileDragging", updateIndexWhileDragging);
  fields.Optional("minCarouselVelocity", minCarouselVelocity);
  fields.Optional("scrollLerpPower", scrollLerpPower);
  fields.Optional("batchChildren", batchChildren);
}

void AdvancedScrollRect::OnBeginDrag(PointerEvent& pointer) {
  if (!AllowMovement) return;
  onStartDrag.Raise();
  ScrollView::OnBeginDrag(pointer);
  // Grabbing the view drops a pending or running snap, which would otherwise pull the content away
  // from the pointer.
  if (isCarousel && Inertia) waitForScrollStop = isLerping = false;
  dragging = true;
}

void AdvancedScrollRect::OnDrag(PointerEvent& pointer) {
  if (AllowMovement) ScrollView::OnDrag(pointer);
}

void AdvancedScrollRect::OnEndDrag(PointerEvent& pointer) {
  // A drag that began before movement was forbidden must still end.
  if (!AllowMovement && !dragging) return;
  ScrollView::OnEndDrag(pointer);
  // The snap is not started here, because the content may still be gliding; `Update` waits until
  // it has slowed.
  if (isCarousel && Inertia) waitForScrollStop = true;
  dragging = false;
}

bool AdvancedScrollRect::OnWheel(Vec2 notches) {
  if (!AllowMovement || !ScrollView::OnWheel(notches)) return false;
  if (isCarousel) waitForScrollStop = true;
  return true;
}

int AdvancedScrollRect::CurrentElement() const {
  if (scrollHandlers.empty()) return -1;
  const int last = static_cast<int>(scrollHandlers.size()) - 1;
  // With 5 elements, a horizontal position of 0.6 gives 0.6 * 4 = 2.4, so index 2. The clamp keeps
  // positions outside 0 to 1 from indexing past the ends.
  const int index = std::clamp(RoundToInt(HorizontalPosition() * static_cast<float>(last)), 0, last);
  const ScrollElementHandler* handler = scrollHandlers[index];
  return handler && handler->ElementID != -1 ? handler->ElementID : index;
}

Node& AdvancedScrollRect::GetNewElement() {
  Node& contentNode = Content().GetNode();
  // The handler comes before the element's creation hooks, in which its effects look for it.
  Node& element = Templates::Clone(*templateElement, &contentNode, [this](Node& made) {
    if (isCarousel) made.GetOrAdd<ScrollElementHandler>();
  });
  if (draggable) {
    auto& drag = element.Add<DragHandler>();
    drag.detachFromParent = false;
    drag.minDragDistance = minDragDistance;
  }
  if (isCarousel) {
    scrollHandlers.emplace_back(element.Get<ScrollElementHandler>())->ElementScrollIndex =
        contentNode.ChildCount();
  }
  // Only gathered here; the pieces stay in their element until `Batch` moves them.
  if (batchChildren) std::ranges::copy(element.Children(), std::back_inserter(batchableChildren));
  element.SetActive(true);
  return element;
}

void AdvancedScrollRect::CleanContentElements() {
  std::ranges::for_each(Content().GetNode().Children(), &Node::DestroyNow);
  scrollHandlers.clear();
}

void AdvancedScrollRect::UpdateCarouselPositions() {
  carouselPositions.clear();
  Node& contentNode = Content().GetNode();
  const int count = contentNode.ChildCount();
  if (count == 0) return;
  scrollHandlers.clear();
  for (int i = 0; i < count; ++i) {
    // Scrolls to each element in turn and notes where the content ends up: 5 elements are visited
    // at 0, 0.25, 0.5, 0.75 and 1. This leaves the view at the last one. A single element is
    // recorded where the content already is, which avoids dividing by zero.
    if (count > 1) SetHorizontalPosition(static_cast<float>(i) / static_cast<float>(count - 1));
    auto* handler = contentNode.Child(i).Get<ScrollElementHandler>();
    // A skipped child enters neither list, so that both keep the same indices.
    if (!handler || !contentNode.Child(i).IsActiveSelf()) continue;
    scrollHandlers.emplace_back(handler);
    carouselPositions.push_back(contentNode.LocalPosition());
  }
}

void AdvancedScrollRect::Batch() {
  if (!batchChildren) return;
  // Taking the list empties it, so a later call moves only the pieces gathered since.
  auto pieces = std::exchange(batchableChildren, {});
  // Pieces destroyed in the meantime must go before the sort, which reads their names. The sort is
  // stable, so pieces of one name keep the order of their rows.
  std::erase(pieces, nullptr);
  std::ranges::stable_sort(pieces, {}, [](const Handle<Node>& piece) { return piece->Name(); });

  // The batch lies over the rows, outside their layout, and each piece stays where its row shows it.
  Layout::Rebuild(Content().GetNode());
  Node& batch = Content().GetNode().CreateChild("BatchedElements");
  RectOf(batch);
  batch.Add<LayoutItem>().Ignored = true;
  for (const auto& piece : pieces) {
    RectTransform& rect = RectOf(*piece);
    // Size and position are read before the new parent and anchors can change them, and written
    // back afterwards.
    const Vec2 size = rect.Size();
    const Vec3 position = piece->Position();
    piece->SetParent(&batch, Keep::Local);
    rect.SetAnchors({0.5f, 1});
    rect.SetSize(size);
    piece->SetPosition(position);
  }
}

void AdvancedScrollRect::UpdateAnchoredPositionByIndex(int index, bool triggerEvent) {
  if (!IsRecorded(index)) return;
  currentIndex = index;
  Content().GetNode().SetLocalPosition(carouselPositions[index]);
  // Forced, because newly made elements need their distance even when the view has not moved.
  if (isCarousel) PushElementDeltas(/*isForced=*/true);
  if (triggerEvent) onChangedIndex.Raise(index);
}

void AdvancedScrollRect::UpdateAnchoredPositionByElement(const Node& element, bool triggerEvent) {
  UpdateAnchoredPositionByIndex(IndexOf(element), triggerEvent);
}

void AdvancedScrollRect::FixScrollPosition() {
  FixScrollPosition(FindClosestFrom(Content().GetNode().LocalPosition()));
}

void AdvancedScrollRect::FixScrollPosition(int index) {
  if (IsRecorded(index)) FixScrollPosition(carouselPositions[index]);
}

void AdvancedScrollRect::FixScrollPosition(Vec3 position) {
  // Leftover speed would work against the easing.
  StopMovement();
  targetPosition = position;
  isLerping = true;
}

Vec3 AdvancedScrollRect::FindClosestFrom(Vec3 start) const {
  if (carouselPositions.empty()) return Vec3(0);
  // Compares content positions, not element positions. With nothing recorded the answer is the
  // origin.
  return std::ranges::min(carouselPositions, {},
                          [start](Vec3 position) { return glm::distance(position, start); });
}

void AdvancedScrollRect::PlaySwipeSound() {
  UISound::Play(ResourceConstants::AUDIO_UI_HIGHLIGHT);
}

void AdvancedScrollRect::Update() {
  // Taken before `ContinueSnap`, which clears `isLerping` on arrival, so that a change of index in
  // the last frame of a snap is still reported.
  const bool wasMoving = isMoving();
  if (isLerping) ContinueSnap();
  PushElementDeltas(/*isForced=*/false);
  if (updateIndexWhileDragging && wasMoving && CurrentElement() != currentIndex) {
    currentIndex = CurrentElement();
    onChangedIndex.Raise(currentIndex);
    PlaySwipeSound();
  }
  if (isCarousel && waitForScrollStop && !scrollMoving() && !isLerping) {
    waitForScrollStop = false;
    FixScrollPosition();
  }
}

int AdvancedScrollRect::IndexOf(const Node& element) const {
  const auto* handler = element.Get<ScrollElementHandler>();
  const auto found = std::ranges::find(scrollHandlers, handler, &Handle<ScrollElementHandler>::Get);
  // A null handler could equal the handle of an element that is gone, so a search hit alone is not
  // enough.
  return !handler || found == scrollHandlers.end() ? -1 : static_cast<int>(found - scrollHandlers.begin());
}

void AdvancedScrollRect::ContinueSnap() {
  Node& contentNode = Content().GetNode();
  // Covers a share of the remaining way in each frame. At power 10 and 60 frames a second that is
  // a sixth: 300 units left become 250, then about 208. The steps keep shrinking, so arrival is
  // judged by a minimum distance and the last step sets the exact goal.
  const Vec3 position =
      Lerp(contentNode.LocalPosition(), targetPosition, scrollLerpPower * Time::DeltaTime());
  const bool hasArrived = glm::distance(position, targetPosition) < ELEMENT_MIN_DISTANCE;
  contentNode.SetLocalPosition(hasArrived ? targetPosition : position);
  if (!hasArrived) return;
  isLerping = dragging = false;
  onStopScrolling.Raise(currentIndex);
  // With `updateIndexWhileDragging` set, `Update` reports the change instead.
  if (!updateIndexWhileDragging) onChangedIndex.Raise(CurrentElement());
}

void AdvancedScrollRect::PushElementDeltas(bool isForced) {
  const Vec2 position = NormalizedPosition();
  if (std::exchange(PreviousFramePosition, position) == position && !isForced) return;
  // A copy, so that a listener that changes the list while it is being told does not upset the
  // loop.
  const auto handlers = scrollHandlers;
  const float middle = position.x * static_cast<float>(std::ssize(handlers) - 1);
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    // With 5 elements and a position of 0.6 the middle is 2.4: element 1 hears 1.4 on the left,
    // element 3 hears 0.6 on the right.
    const float offset = static_cast<float>(i) - middle;
    if (handlers[i]) handlers[i]->UpdateDelta(std::abs(offset), offset < 0 ? -1 : 1);
  }
}

Vec2 GetTopLeftCornerPosition(const RectTransform& rect) {
  const Vec3 position = rect.GetNode().LocalPosition();
  return {rect.Pivot().x * rect.Width() - position.x, position.y + (1 - rect.Pivot().y) * rect.Height()};
}

}  // namespace tarvo
