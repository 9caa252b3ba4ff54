/*
 * Reads single pixels from an image of four bytes per pixel, writes it as PNG and reverses row
 * order.
 */
#include "engine/render/picture.h"

#include <stb/stb_image_write.h>

namespace tarvo {

Color Picture::At(int x, int y) const {
  if (x < 0 || x >= Width || y < 0 || y >= Height) {
    throw std::out_of_range(fmt::format("({}, {}) is outside an image of {} x {}", x, y, Width, Height));
  }
  // Rows are stored from the top while y counts from the bottom: at a height of 100, y = 0 reads
  // row 99.
  const std::uint8_t* pixel = &Pixels[(static_cast<std::size_t>(Height - 1 - y) * Width + x) * 4];
  return Color::FromBytes(pixel[0], pixel[1], pixel[2], pixel[3]);
}

void Picture::SavePng(const std::filesystem::path& file) const {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  if (Pixels.empty() || !stbi_write_png(file.c_str(), Width, Height, 4, Pixels.data(), Width * 4)) {
    throw std::runtime_error(fmt::format("Cannot write {}", file.string()));
  }
}

void FlipRows(std::span<std::uint8_t> pixels, int height) {
  const std::size_t stride = pixels.size() / height;
  // Half the rows are enough, as each swap places two; with 5 rows, row 2 stays where it is.
  for (int row = 0; row < height / 2; ++row) {
    std::ranges::swap_ranges(pixels.subspan(row * stride, stride),
                             pixels.subspan((height - 1 - row) * stride, stride));
  }
}

}  // namespace tarvo
