// Pixels in the making, and how converters turn them into textures and sprites.
// A converter that uses these lists "image" among its Sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/image_data.h"
#include "pack/converter.h"

namespace tarvo {

/// RGBA, top row first, alpha not premultiplied.
struct Bitmap {
  /// The longest side that every graphics device takes.
  static constexpr int MAX_SIZE = 4096;

  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;

  Bitmap() = default;
  Bitmap(int width, int height) : Width(width), Height(height), Pixels(size_t{4} * width * height) {}

  uint8_t* At(int x, int y) { return &Pixels[4 * (size_t{1} * y * Width + x)]; }
  const uint8_t* At(int x, int y) const { return &Pixels[4 * (size_t{1} * y * Width + x)]; }

  /// Gives clear pixels the colour of visible ones nearby, so that filtering makes no dark fringes.
  void BleedEdges();

  std::string ToPng() const;
};

/// Draws an SVG document with `scale` pixels to its unit. Throws std::runtime_error for a bad document.
Bitmap RenderSvg(std::string_view document, float scale = 1);

/// Emits a texture, with the pixels exactly as they are.
void EmitTexture(Conversion& conversion, const Bitmap& bitmap, EmitOptions options = {}, bool repeat = false);

/// Emits a texture with bled edges and a sprite of the same name that shows all of it.
/// The sprite's Texture and Rect are filled in, and its Size when that is zero.
void EmitPicture(Conversion& conversion, Bitmap bitmap, EmitOptions options = {}, SpriteData sprite = {},
                 bool repeat = false);

}  // namespace tarvo
