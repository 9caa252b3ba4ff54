// Sprites drawn from SVG sources, with the settings that the data-* attributes give them.
#pragma once

#include <string>
#include <vector>

#include "pack/image/bitmap.h"

namespace tarvo {

struct SvgPicture {
  std::string Name;
  Bitmap Pixels;
  SpriteData Sprite;  ///< Without Texture and Rect.
  bool Repeat = false;

  /// The whole document of the file at `path`.
  static SvgPicture FromFile(Conversion& conversion, const std::string& path);

  /// Each <symbol> of the file that has an id not starting with '_'.
  static std::vector<SvgPicture> FromSymbols(Conversion& conversion, const std::string& path);
};

}  // namespace tarvo
