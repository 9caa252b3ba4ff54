/*
 * Turns a pointer's place along a track into a number, and shows that number through a fill and a
 * handle. Presses and drags both go through OnDrag to SetValue, which leaves the limits and the
 * display to SetValueWithoutNotify and raises the event itself. Creation and range changes use the
 * silent method directly.
 */
#include "engine/ui/controls/slider.h"

#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"

namespace tarvo {
namespace {

const RegisterComponent<Slider> REGISTRATION("Slider");

}  // namespace

Slider::Slider() {
  sinksWhenPressed = false;
}

void Slider::Describe(Fields& fields) {
  Selectable::Describe(fields);
  fields.Optional("value", value);
  fields.Optional("min", minValue);
  fields.Optional("max", maxValue);
  fields.Optional("wholeNumbers", wholeNumbers);
  fields.Optional("fill", fill);
  fields.Optional("handle", handle);
  fields.Optional("onValueChanged", onValueChanged);
}

void Slider::SetValue(float newValue) {
  const float before = value;
  SetValueWithoutNotify(newValue);
  // Compared after rounding and clamping, so a drag between two whole numbers raises nothing.
  if (value != before) onValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
  // Rounding comes before the limits, so a fractional limit can still be the result. From 0 to 10
  // in whole numbers, 3.6 becomes 4 and the fraction 0.4. If the limits are crossed, the minimum
  // wins.
  value = std::max(minValue, std::min(maxValue, wholeNumbers ? std::round(newValue) : newValue));
  const float fraction = InverseLerp(minValue, maxValue, value);
  if (fill) fill->SetFillAmount(fraction);
  if (handle) handle->SetAnchors({fraction, handle->AnchorMin().y}, {fraction, handle->AnchorMax().y});
}

void Slider::SetRange(float min, float max) {
  minValue = min;
  maxValue = max;
  SetValueWithoutNotify(value);
}

void Slider::OnCreate() {
  Selectable::OnCreate();
  SetValueWithoutNotify(value);
}

void Slider::OnPointerDown(PointerEvent& pointer) {
  Selectable::OnPointerDown(pointer);
  // A press alone already moves the value to the pointer, without waiting for a drag.
  OnDrag(pointer);
}

void Slider::OnDrag(PointerEvent& pointer) {
  if (!CanInteract()) return;
  const RectTransform& track = RectOf(handle ? *handle->GetNode().Parent() : GetNode());
  if (const auto point = track.ScreenToLocal(pointer.Position, pointer.PressCamera)) {
    const Rect rect = track.LocalRect();
    SetValue(Lerp(minValue, maxValue, InverseLerp(rect.x, rect.Max().x, point->x)));
  }
}

}  // namespace tarvo
