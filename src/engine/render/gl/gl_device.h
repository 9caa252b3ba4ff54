#pragma once

#include <optional>
#include <string>

#include "engine/render/shader.h"

namespace tarvo {

/// The fixed state of the current graphics context. Rectangles are in pixels of the bound target.
class GlDevice {
 public:
  static std::string Name();
  /// True when the processor stands in for a graphics card.
  static bool IsSoftware();

  static void BindWindow();
  static void SetViewport(const Rect& area);
  static void SetClip(const Rect& area);
  static void SetState(const RenderState& state, bool isMirrored);
  static void Clear(const Rect& area, std::optional<Color> color, bool depth);
  /// The colour of the whole target.
  static void ClearAll(Color color);
  static void Finish();
};

}  // namespace tarvo
