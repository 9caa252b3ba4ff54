#pragma once

#include "engine/scene/event.h"
#include "engine/scene/maths.h"

namespace tarvo {

/// The picture that the game draws, in pixels. It keeps the shape of `EngineOptions::ScreenSize` and sits in
/// the middle of a window of another shape. It has a size also without graphics.
class Display {
 public:
  static IVec2 Size();
  static int Width() { return Size().x; }
  static int Height() { return Size().y; }
  static float Dpi();
  static float DiagonalInches();
  /// Raised at the start of the frame in which the size changes.
  static Event<>& OnResized();
  static void SetSize(IVec2 size);
  /// Where the picture lies in its window, in the window's pixels from its bottom left corner: on a phone of
  /// another shape, between two bars. Without a window it fills one of its own size.
  static Rect PictureArea();
  /// Sets the size too.
  static void SetPictureArea(const Rect& area);

  /// Keeps the screen from sleeping, or gives it back its own setting.
  static void SetKeepAwake(bool keepAwake);
  static bool IsKeptAwake();
};

}  // namespace tarvo
