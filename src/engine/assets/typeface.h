#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

/// Where a character lies in the atlas and how it sits on a line. Lengths are in ems, Y points up.
struct Glyph {
  float Advance = 0;
  glm::vec2 Min{};  ///< The picture's corners from the pen, the spread of the distance field included.
  glm::vec2 Max{};
  glm::vec2 AtlasMin{};  ///< Texels of the picture's top left corner; row 0 is the top of the atlas.
  glm::vec2 AtlasMax{};
};

/// The letter shapes of one weight of a type family, as a distance field. Written by the content builder.
struct Typeface {
  /// Throws std::runtime_error when the bytes are not a whole typeface.
  static Typeface Decode(std::string_view bytes);
  std::string Encode() const;

  /// The glyph of "?" stands in for a character that the typeface lacks.
  const Glyph& GlyphOf(char32_t character) const;
  float KerningOf(char32_t left, char32_t right) const;

  float CapHeight = 0.7f;
  /// The distance in ems from a glyph's edge (texel value 128) to the end of its field (0 outside, 255
  /// inside).
  float Spread = 0;
  std::map<char32_t, Glyph> Glyphs;
  std::map<std::pair<char32_t, char32_t>, float> Kerning;
  glm::ivec2 AtlasSize{};
  std::vector<uint8_t> Atlas;
};

}  // namespace tarvo
