#pragma once

#include <string>

namespace tarvo {

/// The desktop's clipboard; without a window, one of the engine's own.
class Clipboard {
 public:
  static std::string Text();
  static void SetText(const std::string& text);
};

}  // namespace tarvo
