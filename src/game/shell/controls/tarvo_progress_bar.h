#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;
class Slider;

/// A plain bar: a filled image, a slider, or both.
class TarvoProgressBar : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Held to 0..1.
  void SetProgressBar(float newPercentage);
  /// Rises by `speed` a second. A bar that would have to fall shows `to` at once.
  Routine AnimateProgressBar(float from, float to, float speed);

  Handle<Image> ImageToAdjust;
  Handle<Slider> SliderToAdjust;
};

}  // namespace tarvo
