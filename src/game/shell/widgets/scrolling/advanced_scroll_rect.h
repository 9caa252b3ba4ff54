#pragma once

#include <vector>

#include "engine/ui/controls/scroll_view.h"
#include "game/shell/widgets/scrolling/scroll_element_handler.h"

namespace tarvo {

/// A scroll view that makes its elements from a template and can act as a horizontal carousel: a fling eases
/// onto the nearest element, and each element hears how far it is from the middle.
class AdvancedScrollRect : public ScrollView {
 public:
  /// A snap ends this close to its goal.
  static constexpr float ELEMENT_MIN_DISTANCE = 0.5f;

  void Describe(Fields& fields) override;

  void OnBeginDrag(PointerEvent& pointer) override;
  void OnDrag(PointerEvent& pointer) override;
  void OnEndDrag(PointerEvent& pointer) override;
  bool OnWheel(Vec2 notches) override;

  /// Gliding, snapping or being dragged. Screens refuse taps on elements meanwhile.
  bool isMoving() const { return scrollMoving() || isLerping || waitForScrollStop || dragging; }
  bool scrollMoving() const { return glm::dot(Velocity, Velocity) > minCarouselVelocity; }
  bool isDragging() const { return dragging; }
  /// The `ElementID` or else the index of the element nearest the middle; -1 when there is none.
  int CurrentElement() const;

  Node& GetNewElement();
  /// Destroys the elements at once.
  void CleanContentElements();
  /// Records where each element is centred. Call it after adding the elements and before positioning the
  /// view.
  void UpdateCarouselPositions();
  /// Moves the pieces of all rows under one node, sorted by name, so that like pieces are drawn together.
  void Batch();

  // These jump. An element or index that is not recorded is ignored, here and below.
  void UpdateAnchoredPositionByIndex(int index, bool triggerEvent);
  void UpdateAnchoredPositionByElement(const Node& element, bool triggerEvent);

  // These ease: to the nearest element, or to the one given.
  void FixScrollPosition();
  void FixScrollPosition(const Node& element) { FixScrollPosition(IndexOf(element)); }
  void FixScrollPosition(int index);
  void FixScrollPosition(Vec3 position);
  Vec3 FindClosestFrom(Vec3 start) const;

  static void PlaySwipeSound();

  Event<int> onChangedIndex;
  Event<int> onStopScrolling;
  Event<> onStartDrag;
  /// The element last reported.
  int currentIndex = -1;
  bool AllowMovement = true;

 protected:
  void Update() override;

 private:
  int IndexOf(const Node& element) const;
  bool IsRecorded(int index) const { return index >= 0 && index < std::ssize(carouselPositions); }
  void ContinueSnap();
  void PushElementDeltas(bool isForced);

  Handle<Node> templateElement;
  bool isCarousel = false;
  bool draggable = false;
  float minDragDistance = 0;
  bool updateIndexWhileDragging = false;
  /// Compared with the square of the speed.
  float minCarouselVelocity = 7.07f;
  float scrollLerpPower = 10;
  bool batchChildren = false;

  std::vector<Vec3> carouselPositions;
  std::vector<Handle<ScrollElementHandler>> scrollHandlers;
  std::vector<Handle<Node>> batchableChildren;
  bool waitForScrollStop = false;
  bool isLerping = false;
  bool dragging = false;
  Vec3 targetPosition{0};
  Vec2 PreviousFramePosition{0};
};

/// The position of a scroll view's content that brings this child's top left corner to the origin.
Vec2 GetTopLeftCornerPosition(const RectTransform& rect);

}  // namespace tarvo
