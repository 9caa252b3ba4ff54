#include "game/shell/controls/tooltip_component.h"

#include "engine/text/label.h"
#include "engine/ui/canvas.h"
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
  CalculateBubbleRotation();
  KeepBubbleOnScreen();
  SetLocalizationKey(std::move(localizationKey));
  if (duration > 0) pendingHide = CallAfter(duration, [this] { Hide(); });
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

void TooltipComponent::KeepBubbleOnScreen() {
  constexpr float MARGIN = 20;
  const Canvas* canvas = Canvas::RootOf(GetNode());
  if (!canvas || (orientation != BubbleOrientation::Top && orientation != BubbleOrientation::Bottom)) return;
  const float reach = std::max(0.0f, (RectOf(*canvas).Width() - textBubble->Width()) / 2 - MARGIN);
  const float x = canvas->GetNode().InverseTransformPoint(textBubble->GetNode().Position()).x;
  textBubble->SetAnchoredPosition(textBubble->AnchoredPosition() + Vec2(std::clamp(x, -reach, reach) - x, 0));
}

}  // namespace tarvo
