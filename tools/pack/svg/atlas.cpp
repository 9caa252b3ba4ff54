/*
 * Packs many pictures into one texture and emits a sprite for each. EmitAtlas sorts the pictures,
 * Arrange assigns a cell to each in that order, and FillCell copies the pixels with a margin
 * around them. Pictures and cells are matched by index alone, so the pictures must not be
 * reordered after Arrange.
 */
#include "pack/svg/atlas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

namespace tarvo {
namespace {

// Each picture's edge is repeated this far, and cells start at multiples of it, so that neighbours stay apart
// in the first two halvings of the texture.
constexpr int MARGIN = 4;

// Rounds each side up to a multiple of MARGIN, then adds a margin at both ends: 30 by 17 becomes
// 32 by 20, then 40 by 28.
glm::ivec2 CellSize(const Bitmap& bitmap) {
  return (glm::ivec2(bitmap.Width, bitmap.Height) + MARGIN - 1) / MARGIN * MARGIN + 2 * MARGIN;
}

struct Layout {
  glm::ivec2 Size{0};
  std::vector<glm::ivec2> Cells;
};

/// Fills shelves from left to right; the pictures come tallest first.
Layout Arrange(const std::vector<SvgPicture>& pictures) {
  double area = 0;
  int widest = 0;
  for (const SvgPicture& picture : pictures) {
    const glm::ivec2 cell = CellSize(picture.Pixels);
    area += cell.x * cell.y;
    widest = std::max(widest, cell.x);
  }
  // An area of 5000 has a side of about 70, which gives a width of 128. A cell wider than that
  // widens the shelves, so that each cell fits on one.
  const auto squareSide = std::bit_ceil(static_cast<unsigned>(std::sqrt(area)));
  const int width = std::max(widest, std::min(static_cast<int>(squareSide), Bitmap::MAX_SIZE));

  Layout layout;
  glm::ivec2 next(0);
  for (const SvgPicture& picture : pictures) {
    const glm::ivec2 cell = CellSize(picture.Pixels);
    // Size.y is the lowest edge of anything placed so far, so a new shelf cannot overlap an
    // earlier one.
    if (next.x + cell.x > width) next = {0, layout.Size.y};
    layout.Cells.push_back(next);
    layout.Size = glm::max(layout.Size, next + cell);
    next.x += cell.x;
  }
  return layout;
}

void FillCell(Bitmap& atlas, glm::ivec2 corner, const Bitmap& picture) {
  const glm::ivec2 cell = CellSize(picture);
  for (int y = 0; y < cell.y; ++y) {
    for (int x = 0; x < cell.x; ++x) {
      // Clamping repeats the nearest edge pixel in the margin, and also in the gap that rounding
      // leaves at the right and bottom.
      const uint8_t* pixel = picture.At(std::clamp(x - MARGIN, 0, picture.Width - 1),
                                        std::clamp(y - MARGIN, 0, picture.Height - 1));
      std::copy_n(pixel, 4, atlas.At(corner.x + x, corner.y + y));
    }
  }
}

}  // namespace

void EmitAtlas(Conversion& conversion, std::vector<SvgPicture> pictures) {
  if (pictures.empty()) conversion.Fail("", "has no pictures");
  std::ranges::stable_sort(pictures, std::greater(), [](const SvgPicture& p) { return p.Pixels.Height; });
  const Layout layout = Arrange(pictures);
  // Arrange limits neither the height nor the width of a single wide cell, so both are checked
  // here.
  if (std::max(layout.Size.x, layout.Size.y) > Bitmap::MAX_SIZE) {
    conversion.Fail("", fmt::format("the pictures do not fit in {0} by {0} pixels", Bitmap::MAX_SIZE));
  }

  Bitmap atlas(layout.Size.x, layout.Size.y);
  std::set<std::string> names;
  for (size_t i = 0; i < pictures.size(); ++i) {
    // These names bind by position and must follow the order of the fields in SvgPicture.
    auto& [name, pixels, sprite, repeat] = pictures[i];
    if (!names.insert(name).second) conversion.Fail(name, "two pictures have this name");
    // Texture wrapping works on the whole texture, so repeating would show the neighbours.
    if (repeat) conversion.Fail(name, "a picture that repeats needs a file of its own");
    // Must precede FillCell, which copies these pixels into the margins too.
    pixels.BleedEdges();
    FillCell(atlas, layout.Cells[i], pixels);
    sprite.Texture = conversion.AssetPath();
    // Leaves out the margin: a cell at (40, 0) gives a rectangle that starts at (44, 4).
    sprite.Rect = {layout.Cells[i] + MARGIN, pixels.Width, pixels.Height};
    conversion.Emit(SpriteData::KIND, sprite.Encode(),
                    {.Path = conversion.AssetPath() + "/" + name, .Extension = ".json"});
  }
  EmitTexture(conversion, atlas);
}

}  // namespace tarvo
