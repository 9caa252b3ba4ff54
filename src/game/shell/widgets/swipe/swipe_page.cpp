/*
 * Lays pages side by side in a scroll view and brings the view to rest on one of them. Placing and
 * snapping share the step that Pitch gives. A finished drag goes through SnapToViewport to RestOn,
 * which aligns the page and raises onChangedIndex if the index changed; the swipe sound hangs on
 * that event. A currentIndex of -1 means that no page has been chosen yet.
 */
#include "game/shell/widgets/swipe/swipe_page.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/controls/ui_sound.h"
#include "game/shell/resource_names.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"

namespace tarvo {
namespace {

const RegisterComponent<SwipePage> REGISTRATION("SwipePage");

}  // namespace

void SwipePage::Describe(Fields& fields) {
  ScrollView::Describe(fields);
  fields.Optional("pageList", pageList);
  fields.Required("pageContainer", pageContainer);
  fields.Optional("startingIndex", startingIndex);
  fields.Optional("pageOverlapPercent", pageOverlapPercent);
  fields.Optional("pageIndicator", pageIndicator);
}

void SwipePage::OnCreate() {
  onChangedIndex.Subscribe(this, &SwipePage::PlaySwipeSound);
}

void SwipePage::Start() {
  // A page chosen before Start is kept.
  if (currentIndex == -1) UpdateAnchoredPositionByIndex(startingIndex, /*triggerEvent=*/true);
  ModifyPageIndicators();
}

void SwipePage::AddPage(Node& page) {
  const Vec2 size(Viewport().Width(), pageContainer->Height());
  pageList.emplace_back(page);
  page.SetParent(&pageContainer->GetNode(), Keep::Local);
  RectOf(page).SetAnchors({0, 1});
  RectOf(page).SetSize(size);
  // The page is already in pageList, so the count includes it. With a width of 400 and no overlap,
  // the first two pages get x = 200 and 600, and the content grows to 800.
  page.SetLocalPosition({Pitch() * (static_cast<float>(pageList.size()) - 0.5f), -size.y / 2, 0});
  // Wide enough that the view does not spring back from the last page.
  pageContainer->SetLength(HORIZONTAL, page.LocalPosition().x + size.x / 2);
}

void SwipePage::UpdateAnchoredPositionByIndex(int index, bool triggerEvent) {
  currentIndex = index;
  Content().SetAnchoredPosition({-static_cast<float>(index) * Pitch(), 0});
  // Silent, so that the event is raised once, below, even when the index was already current.
  SnapToViewport(/*triggerEvent=*/false);
  if (triggerEvent) onChangedIndex.Raise(index);
}

void SwipePage::SnapToViewport(bool triggerEvent) {
  const int count = Content().GetNode().ChildCount();
  const float width = Viewport().Width();
  // Measured anew at each call, because RestOn moves the content.
  const auto scrolled = [this] { return -Content().AnchoredPosition().x; };
  if (count == 0) return;
  if (scrolled() < 0) {
    RestOn(0, triggerEvent);
  } else if (scrolled() > width * static_cast<float>(count - 1)) {
    RestOn(count - 1, triggerEvent);
  }
  for (int i = 0; i < count; ++i) {
    // With pages 400 wide and no overlap, a scroll of 450 is 50 from page 1, under half a width,
    // so page 1 is chosen.
    if (std::abs(static_cast<float>(i) * Pitch() - scrolled()) < width / 2) return RestOn(i, triggerEvent);
  }
}

void SwipePage::ModifyPageIndicators() {
  if (!pageIndicator || !pageIndicator->IsActiveSelf()) return;
  for (Node* dot : pageIndicator->Children()) {
    if (auto* image = dot->Get<Image>())
      image->SetColor(dot->SiblingIndex() == currentIndex ? Color::White() : Color::Gray());
  }
}

void SwipePage::PlaySwipeSound(int /*index*/) {
  UISound::Play(ResourceConstants::AUDIO_UI_SCROLL);
}

void SwipePage::OnEndDrag(PointerEvent& pointer) {
  ScrollView::OnEndDrag(pointer);
  SnapToViewport(/*triggerEvent=*/true);
  ModifyPageIndicators();
}

float SwipePage::Pitch() const {
  // A lone page has nothing to overlap. At a width of 400 and an overlap of 0.25, two or more
  // pages are 300 apart.
  return Viewport().Width() * (pageList.size() > 1 ? 1 - pageOverlapPercent : 1);
}

void SwipePage::RestOn(int index, bool triggerEvent) {
  StopMovement();
  Content().SetAnchoredPosition(GetTopLeftCornerPosition(RectOf(Content().GetNode().Child(index))));
  // A drag that falls back on the same page raises nothing, and so plays no sound.
  if (std::exchange(currentIndex, index) != index && triggerEvent) onChangedIndex.Raise(index);
}

}  // namespace tarvo
