#include "game/shell/controls/tooltip_component.h"

#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {
namespace {

const RegisterComponent<TooltipComponent> REGISTRATION("TooltipComponent");

}  // namespace

void TooltipComponent::Describe(Fields& fields) {
  fields.Required("TargetFrame", targetFrame);
  fields.Required("Container", container);
  fields.Required("Arrow", arrow);
  fields.Required("TextBubble", textBubble);
  fields.Optional("Orientation", orientation);
  fields.Optional("Separation", separation);
  fields.Required("TextLabel", textLabel);
}

void TooltipComponent::ShowTooltip(std::string tooltipId, Vec2 anchorPoint, Vec2 sizeDelta,
                                   BubbleOrientation side, std::string localizationKey, float duration) {
  id = std::move(tooltipId);
  orientation = side;
  targetFrame->SetSizeDelta(sizeDelta);
  targetFrame->SetAnchoredPosition(anchorPoint);
  SetLocalizationKey(std::move(localizationKey));
  // The bubble is as tall as its text, which must be laid out before the bubble is kept on the screen: one
  // kept there by the height of the last text may be pushed onto its target.
  Layout::Rebuild(textBubble->GetNode());
  CalculateBubbleRotation();
  KeepBubbleOnScreen();
  std::exchange(pendingHide, {}).Stop();
  if (duration > 0) pendingHide = StartRoutine(HideAfter(duration));
  FollowTheStage();
}

void TooltipComponent::Update() {
  FollowTheStage();
}

void TooltipComponent::FollowTheStage() {
  const bool isShown = !GivesWay();
  if (container->GetNode().IsActiveSelf() != isShown) container->GetNode().SetActive(isShown);
}

// Only the time that the bubble is seen counts: one shown just before a close-up is read after it.
Routine TooltipComponent::HideAfter(float seconds) {
  for (float shown = 0; shown < seconds;) {
    co_await NextFrame();
    if (!GivesWay()) shown += Time::DeltaTime();
  }
  pendingHide = {};
  Hide();
}

void TooltipComponent::Hide() {
  std::exchange(pendingHide, {}).Stop();
  OnHide(id);
}

void TooltipComponent::SetLocalizationKey(std::string localizationKey) {
  textLabel->SetTerm(std::move(localizationKey));
}

void TooltipComponent::CalculateBubbleRotation() {
  constexpr float ROTATION_INCREMENT = 90;
  constexpr Vec2 OUTWARD[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const int side = static_cast<int>(orientation);
  const Vec2 outward = OUTWARD[side];
  const Vec2 pivot = 0.5f - outward / 2.0f;
  const Vec2 nearEdge = -outward * container->Size() / 2.0f;

  container->SetPivot(pivot);
  container->SetAnchoredPosition(outward * targetFrame->Size() / 2.0f);
  textBubble->SetPivot(pivot);
  textBubble->SetAnchoredPosition(nearEdge + outward * (arrow->Height() + separation));
  arrow->SetAnchoredPosition(nearEdge);
  arrow->GetNode().SetLocalEuler({0, 0, side * ROTATION_INCREMENT});
}

// A bubble beside a wide target, or near an edge, slides back onto the screen.
void TooltipComponent::KeepBubbleOnScreen() {
  constexpr float MARGIN = 20;
  const Canvas* canvas = Canvas::RootOf(GetNode());
  if (!canvas) return;
  const Vec2 reach = RectOf(*canvas).Size() / 2.0f - MARGIN;
  const auto corners = textBubble->WorldCorners();
  const Vec2 low(canvas->GetNode().InverseTransformPoint(corners[0]));
  const Vec2 high(canvas->GetNode().InverseTransformPoint(corners[2]));
  Vec2 shift(0);
  for (const int axis : {0, 1}) {
    if (high[axis] - low[axis] > 2 * reach[axis]) {
      shift[axis] = -(low[axis] + high[axis]) / 2;
    } else if (low[axis] < -reach[axis]) {
      shift[axis] = -reach[axis] - low[axis];
    } else if (high[axis] > reach[axis]) {
      shift[axis] = reach[axis] - high[axis];
    }
  }
  textBubble->SetAnchoredPosition(textBubble->AnchoredPosition() + shift);
  // Pushed back over its own arrow, the bubble lies on the target and points nowhere.
  const bool isSideways = orientation == BubbleOrientation::Left || orientation == BubbleOrientation::Right;
  arrow->GetNode().SetActive(shift[isSideways ? 0 : 1] == 0);
}

}  // namespace tarvo
