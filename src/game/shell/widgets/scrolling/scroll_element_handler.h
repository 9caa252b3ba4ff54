#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// On each element of a carousel: how far it is from the middle, counted in elements, and on which side.
class ScrollElementHandler : public Component {
 public:
  void Describe(Fields& fields) override { fields.Optional("ElementID", ElementID); }
  void UpdateDelta(float newDelta, int sign);

  float ScrollingDelta = 0;
  /// -1 on the left.
  int ScrollingSign = 1;
  /// When set, the carousel reports this in place of the element's index.
  int ElementID = -1;
  /// Counts from 1.
  int ElementScrollIndex = -1;
  Event<float, int> CallbackOnDeltaUpdate;
};

}  // namespace tarvo
