#pragma once

#include <filesystem>
#include <span>

#include "engine/assets/image_data.h"
#include "engine/scene/maths.h"

namespace tarvo {

/// Pixels read back from the screen or a render texture.
struct Picture : ImageData {
  /// The pixel at a screen position, counted from the bottom left corner. Throws outside the image.
  Color At(int x, int y) const;
  /// Makes the folder if need be. Throws when the file cannot be written.
  void SavePng(const std::filesystem::path& file) const;
};

/// Turns a picture upside down: files have the top row first, the graphics device the bottom one.
void FlipRows(std::span<std::uint8_t> pixels, int height);

}  // namespace tarvo
