#pragma once

#include <memory>
#include <optional>

#include "engine/scene/maths.h"

namespace tarvo {

/// The keyboard that a touch screen draws over the lower part of the window while a text field has the
/// keyboard, as the platform reports it. A desktop types on its own keys: its keyboard is never shown and
/// reports no frame, so nothing makes room for one there. Another platform, or a test, puts its own in place
/// through `Use`; the engine keeps it. Main thread only.
class ScreenKeyboard {
 public:
  virtual ~ScreenKeyboard() = default;

  virtual bool IsVisible() const { return false; }
  /// The part of the window that the keyboard leaves uncovered, in pixels from the window's bottom left
  /// corner; nothing where the platform cannot tell.
  virtual std::optional<Rect> VisibleFrame() const { return std::nullopt; }

  /// The one in use: the desktop's, unless another was put in place.
  static const ScreenKeyboard& Current();
  /// Null puts the desktop's back.
  static void Use(std::shared_ptr<const ScreenKeyboard> keyboard);
};

}  // namespace tarvo
