#pragma once

#include <vector>

#include "core/rules/gem_color_code.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

/// Shows the colours of the counter gems that a character sends, by tinting the images on and below its node.
class DropGemDisplay : public Component {
 public:
  /// Colours beyond the images are ignored, and images beyond the colours stay as they are.
  void SetDropGemDisplay(const std::vector<tarvocore::GemColorCode>& dropPattern);
};

}  // namespace tarvo
