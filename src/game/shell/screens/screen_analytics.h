#pragma once

#include <string>

namespace tarvo {

/// What the screen stack tells the analytics: each primary screen that is shown, and the screen on which a
/// session ends as the game is minimised or quits. The analytics (`TarvoEvent`) fill both in; where they are
/// empty, nothing is told.
struct ScreenAnalytics {
  static inline void (*TagScreen)(const std::string& screenName) = nullptr;
  static inline void (*LogSessionEnd)(const std::string& screenName) = nullptr;
};

}  // namespace tarvo
