#pragma once

#include "engine/scene/authored_event.h"
#include "engine/ui/controls/selectable.h"

namespace tarvo {

class Image;
class RectTransform;

/// Picks a number by a horizontal drag. The handle travels the width of its parent, and the fill is a filled
/// image.
class Slider : public Selectable, public DragListener {
 public:
  Slider();

  void Describe(Fields& fields) override;

  float Value() const { return value; }
  /// Held to the range. Raises `onValueChanged` when the value changes.
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);
  float MinValue() const { return minValue; }
  float MaxValue() const { return maxValue; }
  /// Holds the value to the new range without raising `onValueChanged`.
  void SetRange(float min, float max);

  void OnPointerDown(PointerEvent& pointer) override;
  void OnDrag(PointerEvent& pointer) override;

  AuthoredEvent<float> onValueChanged;

 protected:
  void OnCreate() override;

 private:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Handle<Image> fill;
  Handle<RectTransform> handle;
};

}  // namespace tarvo
