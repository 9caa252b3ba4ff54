#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/maths.h"

namespace tarvo {

/// The named styles and colours in the built-in files below "ui/theme". Each member of such a file is a
/// style, a partial node for templates; the member "colors" gives names to colours.
class Theme {
 public:
  static constexpr std::string_view FOLDER = "ui/theme";

  static const Json* FindStyle(std::string_view name);
  /// "ink", or "ink/0.5" for that colour with this alpha.
  static std::optional<Color> FindColor(std::string_view name);
  /// Throws `std::invalid_argument` for an unknown name.
  static Color GetColor(std::string_view name);
};

}  // namespace tarvo
