#pragma once

#include <vector>

#include "engine/ui/controls/scroll_view.h"

namespace tarvo {

/// A scroll view of pages as wide as itself, which snaps to the nearest one after a drag.
/// Its content has its anchors and pivot at the top left.
class SwipePage : public ScrollView {
 public:
  void Describe(Fields& fields) override;

  void AddPage(Node& page);
  void UpdateAnchoredPositionByIndex(int index, bool triggerEvent);
  void SnapToViewport(bool triggerEvent);
  void ModifyPageIndicators();
  /// The share of each page that the next one covers.
  float PageOverlapPercent() const { return pageOverlapPercent; }
  int CurrentIndex() const { return currentIndex; }
  void PlaySwipeSound(int index);

  void OnEndDrag(PointerEvent& pointer) override;

  Event<int> onChangedIndex;

 protected:
  void OnCreate() override;
  void Start() override;

 private:
  /// From one page to the next.
  float Pitch() const;
  void RestOn(int index, bool triggerEvent);

  std::vector<Handle<Node>> pageList;
  Handle<RectTransform> pageContainer;
  int startingIndex = 0;
  float pageOverlapPercent = 0;
  Handle<Node> pageIndicator;
  int currentIndex = -1;
};

}  // namespace tarvo
