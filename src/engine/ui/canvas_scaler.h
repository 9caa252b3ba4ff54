#pragma once

#include "engine/scene/component.h"
#include "engine/scene/maths.h"

namespace tarvo {

/// Beside a `Canvas`: keeps its size in canvas units near the size it was designed for, whatever the screen.
class CanvasScaler : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Screen pixels to a canvas unit.
  float ScaleFor(Vec2 screenPixels) const;

  Vec2 ReferenceResolution{1080, 1920};
  float MatchWidthOrHeight = 0;  ///< 0 keeps the reference width, 1 the reference height.
};

}  // namespace tarvo
