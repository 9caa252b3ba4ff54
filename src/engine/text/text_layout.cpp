/*
 * Sets a text in a box: measures each character, finds a size that fits, breaks lines at that
 * size, cuts off the excess if asked, and places what is left. Measures stay in ems until placing,
 * so trying another size only changes the room, which is the box divided by the size. Lines are
 * ranges of indices into the text, so the text and its advances must stay in step.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/typeface.h"

namespace tarvo {
namespace {

constexpr char32_t ELLIPSIS = U'…';
constexpr float SPRITE_GAP = 0.1f;
/// A box made from a text's own extent must hold that text in spite of rounding.
constexpr float FIT_TOLERANCE = 0.001f;
constexpr int SHRINK_STEPS = 8;

// The range excludes `End`. Each line begins where the one before ended, so the spaces or newline
// at a break belong to the line they end.
struct Line {
  size_t Begin = 0;
  size_t End = 0;
  float Width = 0;  ///< In ems, without trailing spaces.
  bool SplitsWord = false;
};

bool IsBlank(const StyledCharacter& character) {
  return character.Code == U' ' || character.Code == U'\n';
}

/// Works in ems, so that one measuring of the characters serves every size tried.
class Typesetter {
 public:
  Typesetter(const StyledText& source, const TextFormat& format) : text(source), format(format) { Measure(); }

  TextLayout Set() {
    const float size = FittingSize();
    std::vector<Line> lines = BreakLines(size);
    if (format.Ellipsis) CutOff(lines, size);
    return Place(lines, size);
  }

 private:
  float AdvanceOf(const StyledCharacter& character) const {
    if (character.IsSprite()) return TextLayout::SPRITE_SIZE + SPRITE_GAP;
    if (character.Code < U' ') return 0;
    return format.FaceOf(character).GlyphOf(character.Code).Advance + format.Tracking;
  }

  // Each advance includes the kerning towards the next character, so it depends on the neighbour
  // and must be worked out again when the text changes.
  void Measure() {
    advances.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      advances[i] = AdvanceOf(text[i]);
      if (i + 1 < text.size())
        advances[i] += format.FaceOf(text[i]).KerningOf(text[i].Code, text[i + 1].Code);
    }
  }

  float WidthOf(size_t begin, size_t end) const {
    while (end > begin && IsBlank(text[end - 1])) {
      --end;
    }
    float width = 0;
    for (size_t i = begin; i < end; ++i) {
      width += advances[i];
    }
    return width;
  }

  /// A hyphen inside a word; a run of them, as the dashes of a command's option, stays whole.
  bool IsHyphenBreak(size_t i, size_t begin) const {
    const auto isDash = [&](size_t at) { return at < text.size() && text[at].Code == U'-'; };
    // "well-known" may break after its hyphen, but "--help" and the "-b" in "a -b" may not.
    // Testing `i > begin` first also keeps `i - 1` within the line.
    return isDash(i) && i > begin && !IsBlank(text[i - 1]) && !isDash(i - 1) && !isDash(i + 1);
  }

  // With characters 1 em wide and a room of 5, "one two three" overflows at the "w", goes back to
  // the break after "one " and gives a line of width 3. "elephant" has no break to go back to, so
  // it is split after five letters.
  Line NextLine(size_t begin, float room) const {
    size_t lastBreak = begin;
    float width = 0;
    for (size_t i = begin; i < text.size(); ++i) {
      if (text[i].Code == U'\n') return {begin, i + 1, WidthOf(begin, i)};
      width += advances[i];
      // Requiring `i > begin` gives each line at least one character, without which `BreakLines`
      // would never end. Blanks may overhang, as they do not count towards the line's width.
      if (width > room && i > begin && !IsBlank(text[i])) {
        const bool splitsWord = lastBreak == begin;
        const size_t end = splitsWord ? i : lastBreak;
        return {begin, end, WidthOf(begin, end), splitsWord};
      }
      if (text[i].Code == U' ' || IsHyphenBreak(i, begin)) lastBreak = i + 1;
    }
    return {begin, text.size(), WidthOf(begin, text.size())};
  }

  glm::vec2 RoomAt(float size) const { return format.Box / size + FIT_TOLERANCE; }

  std::vector<Line> BreakLines(float size) const {
    const float room = format.Wraps ? RoomAt(size).x : UNLIMITED;
    std::vector<Line> lines;
    for (size_t begin = 0; begin < text.size(); begin = lines.back().End) {
      lines.push_back(NextLine(begin, room));
    }
    return lines;
  }

  /// The space above the first line and below the last may hang over the box.
  size_t MostLinesAt(float size) const {
    // The first line needs 1 em and each further one a line height. A box 90 high at size 40 has
    // room for 2.25 ems, so two lines fit at a line height of 1.2, though together they measure
    // 96. Clamping to the number of characters also makes an unlimited box safe to convert to an
    // integer.
    const float lines = 1 + std::floor((RoomAt(size).y - 1) / format.LineHeight);
    return static_cast<size_t>(std::clamp(lines, 0.0f, static_cast<float>(text.size())));
  }

  bool FitsAt(float size) const {
    const std::vector<Line> lines = BreakLines(size);
    // The width is tested as well because unwrapped lines, or a single wide character, can exceed
    // the room without splitting a word.
    const auto isWhole = [&](const Line& line) { return !line.SplitsWord && line.Width <= RoomAt(size).x; };
    return lines.size() <= MostLinesAt(size) && std::ranges::all_of(lines, isWhole);
  }

  float FittingSize() const {
    if (format.MinSize <= 0 || format.MinSize >= format.Size || FitsAt(format.Size)) return format.Size;
    float small = format.MinSize;
    float large = format.Size;
    // Halves the interval each time: between 24 and 40, eight steps leave a gap of 0.0625. `small`
    // only moves to sizes that fit, so the result is one of those or, if none did, the minimum
    // size.
    for (int step = 0; step < SHRINK_STEPS; ++step) {
      const float middle = (small + large) / 2;
      (FitsAt(middle) ? small : large) = middle;
    }
    return small;
  }

  void CutOff(std::vector<Line>& lines, float size) {
    const float room = RoomAt(size).x;
    const size_t mostLines = std::max<size_t>(1, MostLinesAt(size));
    const auto tooWide = std::ranges::find_if(lines, [&](const Line& line) { return line.Width > room; });
    // An empty text always leaves here, so there is a last line to work on below.
    if (tooWide == lines.end() && lines.size() <= mostLines) return;

    // Keeps lines up to the first one that is too wide, as the text can only be cut at one point.
    lines.resize(
        std::min<size_t>({mostLines, lines.size(), static_cast<size_t>(tooWide - lines.begin()) + 1}));
    Line& last = lines.back();
    // The mark takes the style of the line's last character; clearing the sprite index makes it a
    // letter even after a picture.
    StyledCharacter mark = text[last.End - 1];
    mark.Code = ELLIPSIS;
    mark.SpriteIndex = -1;
    // Takes characters away until the mark fits, if need be until only the mark is left.
    while (last.End > last.Begin &&
           (IsBlank(text[last.End - 1]) || WidthOf(last.Begin, last.End) + AdvanceOf(mark) > room)) {
      --last.End;
    }
    // The text is cut at the old end, then the end moves on to take in the mark: with an end of 7,
    // the mark gets index 7 and the end becomes 8.
    text.resize(last.End++);
    text.push_back(mark);
    Measure();
    last.Width = WidthOf(last.Begin, last.End);
  }

  TextLayout Place(const std::vector<Line>& lines, float size) const {
    TextLayout layout;
    layout.Size = size;
    layout.LineCount = static_cast<int>(lines.size());
    const float lineHeight = format.LineHeight * size;
    layout.Extent.y = lineHeight * lines.size();
    for (const Line& line : lines) {
      layout.Extent.x = std::max(layout.Extent.x, line.Width * size);
    }

    // An infinite box would spoil the alignment sums below, so the text's own extent stands in for
    // it.
    const glm::vec2 box{std::isinf(format.Box.x) ? layout.Extent.x : format.Box.x,
                        std::isinf(format.Box.y) ? layout.Extent.y : format.Box.y};
    const float top = layout.Extent.y + (box.y - layout.Extent.y) * format.Alignment.y;
    // Puts the middle of the capitals at the middle of the line. At size 40, with a line of 48 and
    // capitals of 28, the baseline is 38 below the top, leaving 10 above and below the capitals.
    glm::vec2 pen{0, top - (lineHeight + format.Regular->CapHeight * size) / 2};
    for (const Line& line : lines) {
      // The width leaves out trailing spaces, so these do not push centred or right-aligned text
      // aside.
      pen.x = (box.x - line.Width * size) * format.Alignment.x;
      for (size_t i = line.Begin; i < line.End; ++i) {
        layout.Characters.push_back({text[i], pen, advances[i] * size});
        pen.x += advances[i] * size;
      }
      pen.y -= lineHeight;
    }
    return layout;
  }

  // A copy, because `CutOff` changes it; the format is only referred to and must outlive the
  // typesetter.
  StyledText text;
  const TextFormat& format;
  std::vector<float> advances;
};

}  // namespace

TextLayout TextLayout::Of(const StyledText& text, const TextFormat& format) {
  // Room is the box divided by the size, so a size of 0 must not get further.
  if (!format.Regular || format.Size <= 0) return {};
  return Typesetter(text, format).Set();
}

}  // namespace tarvo
