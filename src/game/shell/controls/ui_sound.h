#pragma once

#include <string_view>

namespace tarvo {

/// How the shared controls make their sounds: a press, a scroll, a highlight. Content's `AudioManager` fills
/// in the player; without one the controls are silent. Main thread only.
class UISound {
 public:
  static void Play(std::string_view eventName) {
    if (Player) Player(eventName);
  }

  static inline void (*Player)(std::string_view eventName) = nullptr;
};

}  // namespace tarvo
