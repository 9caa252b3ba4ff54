/*
 * Shows and hides one page among its siblings, slides it sideways and keeps the pager dots in
 * step. `Setup` has to run before the page is moved, because it records the resting x from which
 * offsets are counted. The dots are either a row in a container, matched to pages by sibling
 * index, or a single dot that belongs to this page and follows `Activate`.
 */
#include "game/shell/widgets/swipe/simple_swipe_component.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {
namespace {

const RegisterComponent<SimpleSwipePagerDot> DOT("SimpleSwipePagerDot");
const RegisterComponent<SimpleSwipeComponent> PAGE("SimpleSwipeComponent");

}  // namespace

void SimpleSwipePagerDot::Describe(Fields& fields) {
  fields.Required("dotImage", dotImage);
  fields.Optional("OpacityOn", OpacityOn);
  fields.Optional("OpacityOff", OpacityOff);
}

void SimpleSwipePagerDot::Toggle(bool isOn) {
  // An unlit dot stays visible too; the opacity alone tells the two states apart.
  GetNode().SetActive(true);
  dotImage->SetAlpha(isOn ? OpacityOn : OpacityOff);
}

void SimpleSwipeComponent::Describe(Fields& fields) {
  fields.Optional("DotsContainer", DotsContainer);
  fields.Optional("DotSample", DotSample);
  fields.Optional("useUniqueDot", useUniqueDot);
}

void SimpleSwipeComponent::Setup() {
  initialPositionX = RectOf(*this).AnchoredPosition().x;
  GetNode().SetActive(false);
}

void SimpleSwipeComponent::Activate(bool isActive) {
  GetNode().SetActive(isActive);
  ScrubSliding(0);
  if (uniqueDot) uniqueDot->Toggle(isActive);
}

void SimpleSwipeComponent::ScrubSliding(float xOffset) {
  RectTransform& rect = RectOf(*this);
  // Counted from the resting x, so calls do not add up: resting at 40, offsets of 15 and then 20
  // end at 60.
  rect.SetAnchoredPosition({initialPositionX + xOffset, rect.AnchoredPosition().y});
}

void SimpleSwipeComponent::ActivateTransition(bool /*changePromo*/, const std::function<void()>& callback) {
  ScrubSliding(0);
  // Nothing is animated here, so the callback runs before this call returns.
  if (callback) callback();
}

void SimpleSwipeComponent::UpdateDots(int pageTotal) {
  if (!DotsContainer || !DotSample) return;
  if (useUniqueDot) {
    // Made once and kept, however often the dots are updated.
    if (!uniqueDot) uniqueDot = Instantiate(DotSample, DotsContainer);
    return;
  }
  while (DotsContainer->ChildCount() > pageTotal) {
    // The children behind move up, so the same index is removed again: with 5 dots and 3 pages,
    // index 3 goes twice.
    DotsContainer->Child(pageTotal).DestroyNow();
  }
  while (DotsContainer->ChildCount() < pageTotal) {
    Instantiate(DotSample, DotsContainer);
  }
  // A drag to the right shows the next sibling, so the row runs backwards.
  for (int index = 0; index < pageTotal; ++index) {
    if (auto* dot = DotsContainer->Child(index).Get<SimpleSwipePagerDot>()) {
      // Of 4 pages, the one with sibling index 0 lights dot 3, and the one with sibling index 3
      // lights dot 0.
      dot->Toggle(pageTotal - index == GetNode().SiblingIndex() + 1);
    }
  }
}

}  // namespace tarvo
