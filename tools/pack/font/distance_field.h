#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace tarvo {

/// A one-channel picture, top row first.
struct GreyImage {
  GreyImage() = default;
  explicit GreyImage(glm::ivec2 size) : Size(size), Pixels(static_cast<size_t>(size.x) * size.y) {}

  uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Size.x + x]; }
  uint8_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Size.x + x]; }

  glm::ivec2 Size{};
  std::vector<uint8_t> Pixels;
};

/// The signed distance to the edge of a shape drawn `scale` times too large: 128 on the edge, reaching 255
/// at `spread` texels inside and 0 at `spread` texels outside.
GreyImage DistanceField(const GreyImage& shape, int scale, int spread);

}  // namespace tarvo
