/*
 * Draws the characters of a font with FreeType at five times the atlas size, shrinks each drawing
 * to a distance field and packs the fields into one atlas. HarfBuzz then measures the kerning
 * between pairs of the characters found. The steps share one Typeface, and their order matters:
 * the cap height and the kerning both read the glyphs that AddGlyphs has stored. Lengths in the
 * result are in ems, while places in the atlas are in texels.
 */
#include "pack/font/typeface_builder.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "pack/font/distance_field.h"

namespace tarvo {
namespace {

constexpr int EM_TEXELS = 48;
constexpr int SPREAD_TEXELS = 9;
constexpr int OVERSAMPLING = 5;
constexpr int ATLAS_WIDTH = 1024;
// Kerning tries every pair up to this character, so the work grows with the square of their
// number. Later characters, such as the dashes and curly quotes, get none.
constexpr char32_t LAST_KERNED = U'ÿ';
constexpr float LEAST_KERNING = 0.004f;

constexpr std::pair<char32_t, char32_t> CHARACTER_RANGES[] = {
    {U' ', U'~'}, {U'\u00A0', U'ž'}, {U'–', U'—'}, {U'‘', U'„'}, {U'•', U'•'},
    {U'…', U'…'}, {U'€', U'€'},      {U'™', U'™'}, {U'−', U'−'},
};

// Makes a C release function part of the deleter's type, so that an Owned pointer needs no
// function pointer beside it.
template <auto Release>
struct Releaser {
  void operator()(auto* object) const { Release(object); }
};
template <class T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

/// Fills the atlas row by row and lets it grow downwards.
class Shelves {
 public:
  explicit Shelves(Typeface& face) : face(face) { face.AtlasSize = {ATLAS_WIDTH, 0}; }

  glm::ivec2 Add(const GreyImage& picture) {
    // A picture that does not fit starts a new row below the tallest one so far. After a 40 by 60
    // picture at (0, 0), the next place is (41, 0) and the atlas is 61 high, so one 1000 wide goes
    // to (0, 61).
    if (next.x + picture.Size.x > ATLAS_WIDTH) next = {0, face.AtlasSize.y};
    // The spare texel here and the one to the right keep texture filtering from mixing neighbours.
    face.AtlasSize.y = std::max(face.AtlasSize.y, next.y + picture.Size.y + 1);
    // The width never changes, so growing the array leaves the rows already filled in place.
    face.Atlas.resize(ATLAS_WIDTH * face.AtlasSize.y);
    for (int y = 0; y < picture.Size.y; ++y) {
      std::copy_n(&picture.Pixels[y * picture.Size.x], picture.Size.x,
                  &face.Atlas[(next.y + y) * ATLAS_WIDTH + next.x]);
    }
    const glm::ivec2 place = next;
    next.x += picture.Size.x + 1;
    return place;
  }

 private:
  Typeface& face;
  glm::ivec2 next{};
};

Glyph AddGlyph(const FT_GlyphSlotRec& slot, Shelves& shelves) {
  constexpr float EM_PIXELS = EM_TEXELS * OVERSAMPLING;
  constexpr int MARGIN = SPREAD_TEXELS * OVERSAMPLING;
  constexpr float FIXED_POINT_ONE = 65536;
  // FreeType gives this advance in 16.16 fixed point pixels. An advance of 120 pixels, at 240 to
  // the em, becomes 0.5.
  Glyph glyph{.Advance = slot.linearHoriAdvance / FIXED_POINT_ONE / EM_PIXELS};
  const glm::ivec2 size(slot.bitmap.width, slot.bitmap.rows);
  // A space has no pixels: it keeps its advance and takes no room in the atlas.
  if (size.x == 0 || size.y == 0) return glyph;

  // Leaves a margin as wide as the spread on each side, then rounds up to whole texels: 101 pixels
  // and two margins of 45 make 191, which becomes 195, or 39 texels.
  GreyImage shape((size + 2 * MARGIN + OVERSAMPLING - 1) / OVERSAMPLING * OVERSAMPLING);
  for (int y = 0; y < size.y; ++y) {
    std::copy_n(slot.bitmap.buffer + y * slot.bitmap.pitch, size.x, &shape.At(MARGIN, MARGIN + y));
  }
  const GreyImage field = DistanceField(shape, OVERSAMPLING, SPREAD_TEXELS);
  // The glyph's Y axis points up from the baseline, so Min is the lower left corner, margin
  // included.
  glyph.Min = glm::vec2(slot.bitmap_left - MARGIN, slot.bitmap_top + MARGIN - shape.Size.y) / EM_PIXELS;
  glyph.Max = glyph.Min + glm::vec2(shape.Size) / EM_PIXELS;
  glyph.AtlasMin = shelves.Add(field);
  glyph.AtlasMax = glyph.AtlasMin + glm::vec2(field.Size);
  return glyph;
}

void AddGlyphs(std::string_view fontFile, Typeface& face) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("the font reader does not start");
  // FT_Done_FreeType also frees the faces opened from the library, so `font` needs no owner. The
  // face reads `fontFile` in place, so those bytes must outlast it.
  const Owned<FT_LibraryRec_, FT_Done_FreeType> ownerOfLibraryAndFont(library);
  FT_Face font = nullptr;
  const auto* bytes = reinterpret_cast<const FT_Byte*>(fontFile.data());
  if (FT_New_Memory_Face(library, bytes, fontFile.size(), 0, &font) != 0 ||
      FT_Set_Pixel_Sizes(font, 0, EM_TEXELS * OVERSAMPLING) != 0) {
    throw std::runtime_error("not a scalable font");
  }

  Shelves shelves(face);
  for (const auto& [first, last] : CHARACTER_RANGES) {
    for (char32_t character = first; character <= last; ++character) {
      const FT_UInt index = FT_Get_Char_Index(font, character);
      // Index 0 means that the font lacks the character. It is left out, so no placeholder box
      // gets into the atlas.
      if (index == 0 || FT_Load_Glyph(font, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
      // The next FT_Load_Glyph overwrites this slot, so AddGlyph has to finish with it now.
      face.Glyphs[character] = AddGlyph(*font->glyph, shelves);
    }
  }
}

/// Fonts keep their kerning in shaping rules, so each pair is shaped and compared with its plain advances.
void AddKerning(std::string_view fontFile, Typeface& face) {
  const Owned<hb_blob_t, hb_blob_destroy> blob(
      hb_blob_create(fontFile.data(), fontFile.size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  const Owned<hb_face_t, hb_face_destroy> rules(hb_face_create(blob.get(), 0));
  const Owned<hb_font_t, hb_font_destroy> font(hb_font_create(rules.get()));
  const Owned<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
  const float unitsPerEm = hb_face_get_upem(rules.get());

  const auto kerningOf = [&](char32_t left, char32_t right) {
    const uint32_t pair[] = {left, right};
    hb_buffer_clear_contents(buffer.get());
    hb_buffer_add_utf32(buffer.get(), pair, 2, 0, 2);
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), HB_SCRIPT_LATIN);
    hb_shape(font.get(), buffer.get(), nullptr, 0);
    // A pair that shapes into another number of glyphs, as a ligature does, has no kerning to
    // measure.
    if (hb_buffer_get_length(buffer.get()) != 2) return 0.0f;
    const hb_codepoint_t glyph = hb_buffer_get_glyph_infos(buffer.get(), nullptr)->codepoint;
    const int shaped = hb_buffer_get_glyph_positions(buffer.get(), nullptr)->x_advance;
    // A HarfBuzz font starts with a scale of one unit per font unit. With 1000 units to the em, a
    // shaped advance of 560 against a plain 600 gives -0.04.
    return (shaped - hb_font_get_glyph_h_advance(font.get(), glyph)) / unitsPerEm;
  };
  const auto end = face.Glyphs.upper_bound(LAST_KERNED);
  for (auto left = face.Glyphs.begin(); left != end; ++left) {
    for (auto right = face.Glyphs.begin(); right != end; ++right) {
      const float amount = kerningOf(left->first, right->first);
      if (std::abs(amount) >= LEAST_KERNING) face.Kerning[{left->first, right->first}] = amount;
    }
  }
}

}  // namespace

Typeface BuildTypeface(std::string_view fontFile) {
  Typeface face;
  face.Spread = static_cast<float>(SPREAD_TEXELS) / EM_TEXELS;
  AddGlyphs(fontFile, face);
  if (!face.Glyphs.contains(U'H')) throw std::runtime_error("the font has no Latin letters");
  // Max.y includes the margin of 45 pixels, which is 45 / 240 = 0.1875 em and equals Spread.
  // Taking it off leaves the top of the letter itself.
  face.CapHeight = face.GlyphOf(U'H').Max.y - face.Spread;
  AddKerning(fontFile, face);
  return face;
}

}  // namespace tarvo
