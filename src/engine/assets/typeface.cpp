/*
 * Turns a typeface into one block of bytes and back, and looks up its glyphs and kerning. The
 * block holds a header, the glyph records, the kerning records and one byte per texel, and the
 * header's counts tell where each part ends. Records are copied just as they lie in memory, so
 * changing a field's type or order in them, or in Glyph, changes the format.
 */
#include "engine/assets/typeface.h"

#include <cstring>
#include <stdexcept>

namespace tarvo {
namespace {

constexpr uint32_t MAGIC = 0x45434146;  // "FACE"

// The two 16-bit sizes share the last four bytes, so the 24 bytes contain no padding.
struct Header {
  uint32_t Magic;
  float CapHeight;
  float Spread;
  uint32_t GlyphCount;
  uint32_t KerningCount;
  uint16_t AtlasWidth;
  uint16_t AtlasHeight;
};

struct GlyphRecord {
  char32_t Character;
  Glyph Shape;
};

struct KerningRecord {
  char32_t Left;
  char32_t Right;
  float Amount;
};

template <class Record>
void Append(std::string& bytes, const Record& record) {
  bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
}

template <class Record>
Record Take(std::string_view& bytes) {
  if (bytes.size() < sizeof(Record)) throw std::runtime_error("the typeface is cut short");
  Record record;
  // Copied instead of cast, since the position in the bytes need not be aligned for Record.
  std::memcpy(&record, bytes.data(), sizeof record);
  bytes.remove_prefix(sizeof record);
  return record;
}

}  // namespace

Typeface Typeface::Decode(std::string_view bytes) {
  const auto header = Take<Header>(bytes);
  if (header.Magic != MAGIC) throw std::runtime_error("not a typeface");
  Typeface face;
  face.CapHeight = header.CapHeight;
  face.Spread = header.Spread;
  face.AtlasSize = {header.AtlasWidth, header.AtlasHeight};
  for (uint32_t i = 0; i < header.GlyphCount; ++i) {
    const auto record = Take<GlyphRecord>(bytes);
    face.Glyphs[record.Character] = record.Shape;
  }
  for (uint32_t i = 0; i < header.KerningCount; ++i) {
    const auto record = Take<KerningRecord>(bytes);
    face.Kerning[{record.Left, record.Right}] = record.Amount;
  }
  // All that remains must be the atlas: 512 by 256 texels need exactly 131072 bytes, so surplus
  // bytes are refused too. Widening first keeps the product of two large sizes from overflowing an
  // int.
  if (bytes.size() != size_t{header.AtlasWidth} * header.AtlasHeight) {
    throw std::runtime_error("the typeface's atlas has the wrong size");
  }
  face.Atlas.assign(bytes.begin(), bytes.end());
  return face;
}

std::string Typeface::Encode() const {
  std::string bytes;
  Append(bytes, Header{MAGIC, CapHeight, Spread, static_cast<uint32_t>(Glyphs.size()),
                       static_cast<uint32_t>(Kerning.size()), static_cast<uint16_t>(AtlasSize.x),
                       static_cast<uint16_t>(AtlasSize.y)});
  for (const auto& [character, glyph] : Glyphs) {
    Append(bytes, GlyphRecord{character, glyph});
  }
  for (const auto& [pair, amount] : Kerning) {
    Append(bytes, KerningRecord{pair.first, pair.second, amount});
  }
  bytes.append(Atlas.begin(), Atlas.end());
  return bytes;
}

const Glyph& Typeface::GlyphOf(char32_t character) const {
  // Static because the caller receives a reference that must outlive the call. It serves when "?"
  // is missing as well, and its advance is zero.
  static constexpr Glyph NOTHING;
  auto found = Glyphs.find(character);
  if (found == Glyphs.end()) found = Glyphs.find(U'?');
  return found == Glyphs.end() ? NOTHING : found->second;
}

float Typeface::KerningOf(char32_t left, char32_t right) const {
  // The order of the pair counts: "AV" and "VA" are separate entries.
  const auto found = Kerning.find({left, right});
  return found == Kerning.end() ? 0 : found->second;
}

}  // namespace tarvo
