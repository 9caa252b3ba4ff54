/*
 * Checks text from markup to finished layout, then labels that use the built content. Markup is
 * parsed into styled characters, which Sketch turns back into a short string; layouts are reduced
 * by LinesOf to their characters with a bar at each new line. The layout tests use an artificial
 * typeface whose measures make the expected numbers easy to work out by hand. The label tests need
 * a running engine with its styles and typefaces.
 */
#include <gmock/gmock.h>

#include "base/strings.h"
#include "engine/assets/typeface.h"
#include "engine/localization/localization.h"
#include "engine/localization/localization_source.h"
#include "engine/text/label.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

/// Bold characters come after '*', tinted ones after '~', and pictures are their number in brackets.
std::string Sketch(const StyledText& text) {
  std::string sketch;
  for (const StyledCharacter& character : text) {
    if (character.IsSprite()) {
      sketch += fmt::format("[{}]", character.SpriteIndex);
    } else {
      // The flags serve as repeat counts, so each mark appears once or not at all.
      sketch += std::string(character.IsBold, '*') + std::string(character.Tint.has_value(), '~');
      sketch += EncodeUtf8({&character.Code, 1});
    }
  }
  return sketch;
}

TEST(Markup, TagsAreObeyedAndAnythingElseIsShown) {
  // Closing a colour returns to the one around it, and a closing tag with nothing open vanishes.
  // Unknown, malformed or unfinished tags stay as text. Escaped text must survive even when it
  // contains closing tags itself.
  const std::pair<std::string, std::string> cases[] = {
      {"a<b>ñ</b>c", "a*ñc"},
      {"<sprite=1><color=#FF0000FF>15</color>0", "[1]~1~50"},
      {"<color=#FF0000>a<color=#00FF00>b</color>c</color>d", "~a~b~cd"},
      {"</b></color>a", "a"},
      {"1 < 2 > 0 <i> <sprite=-1> <color=red> <b", "1 < 2 > 0 <i> <sprite=-1> <color=red> <b"},
      {"<b>" + EscapeMarkup("</noparse></b>") + "</b>x", "*<*/*n*o*p*a*r*s*e*>*<*/*b*>x"},
  };
  for (const auto& [markup, expected] : cases) {
    EXPECT_EQ(Sketch(ParseMarkup(markup)), expected) << markup;
  }
  // The sketch shows that "c" is tinted but not how, so the return to the outer red is checked
  // here.
  EXPECT_EQ(ParseMarkup("<color=#FF0000>a<color=#00FF00>b</color>c")[2].Tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(Sketch(PlainText("<b>a")), "<b>a");
}

/// Every character is one em wide, and "AV" is kerned by half of one.
Typeface SquareFace() {
  Typeface face;
  face.CapHeight = 0.6f;
  // The one glyph in the face; other characters are measured by it, which makes them all one em
  // wide.
  face.Glyphs[U'?'] = {.Advance = 1};
  face.Kerning[{U'A', U'V'}] = -0.5f;
  return face;
}

std::string LinesOf(const TextLayout& layout) {
  std::u32string lines;
  for (std::size_t i = 0; i < layout.Characters.size(); ++i) {
    // A new line is recognised by a change in the pen's height. A line feed is a character of the
    // line it ends, so an empty line still shows up.
    if (i > 0 && layout.Characters[i].Pen.y != layout.Characters[i - 1].Pen.y) lines += U'|';
    lines += layout.Characters[i].Character.Code;
  }
  return EncodeUtf8(lines);
}

TEST(TextLayouts, WrapShrinkAndCutToTheirBox) {
  struct Case {
    std::string Name;
    std::string Text;
    TextFormat Format;
    std::string Lines;
    float Size = 10;
  };
  // At size 10 a character is 10 wide. "aa bb" just fills a box of 50, and the space after it may
  // hang over. Four letters in a width of 20 shrink to size 5, and five in 30 to size 6. A cut
  // line counts its ellipsis: "abc…" fills 40.
  const Case cases[] = {
      {"breaks at spaces", "aa bb cc", {.Box = {50, 100}}, "aa bb |cc"},
      {"breaks after a hyphen, not a minus", "a-bb -12", {.Box = {30, 100}}, "a-|bb |-12"},
      {"keeps the dashes of an option together", "aa --bb", {.Box = {50, 100}}, "aa |--bb"},
      {"keeps line feeds", "a\n\nb", {}, "a\n|\n|b"},
      {"splits a word that is too long", "abcde", {.Box = {20, 100}}, "ab|cd|e"},
      {"shrinks rather than split", "abcd", {.MinSize = 2, .Box = {20, 100}}, "abcd", 5},
      {"shrinks to fit the height", "aa bb", {.MinSize = 2, .Box = {30, 10}}, "aa bb", 6},
      {"stops at the least size", "abcd", {.MinSize = 8, .Wraps = false, .Box = {20, 10}}, "abcd", 8},
      {"cuts a line", "abcdef", {.Wraps = false, .Ellipsis = true, .Box = {40, 10}}, "abc…"},
      {"cuts a paragraph", "aa bb cc", {.Ellipsis = true, .Box = {30, 25}}, "aa |bb…"},
      {"has no room at all", "ab", {.Ellipsis = true, .Box = {0, 0}}, "…"},
  };
  const Typeface face = SquareFace();
  // Taken by value, because the format is completed inside the loop.
  for (auto [name, text, format, lines, size] : cases) {
    SCOPED_TRACE(name);
    format.Regular = &face;
    format.Size = 10;
    const TextLayout layout = TextLayout::Of(PlainText(text), format);
    EXPECT_EQ(LinesOf(layout), lines);
    EXPECT_NEAR(layout.Size, size, 0.05f);
  }
}

TEST(TextLayouts, CentreCapitalsAndKern) {
  const Typeface face = SquareFace();
  const auto layout = TextLayout::Of(PlainText("AV "), {.Regular = &face, .Size = 10, .Box = {100, 50}});
  // Kerning makes the pair 10 + 10 - 5 = 15 wide and the trailing space is not counted, so A
  // starts at (100 - 15) / 2 = 42.5 and V 5 further on. Capitals are 0.6 * 10 = 6 high, which
  // gives (50 - 6) / 2 = 22.
  EXPECT_EQ(layout.Characters[0].Pen, Vec2(42.5f, 22));
  EXPECT_EQ(layout.Characters[1].Pen, Vec2(47.5f, 22));
}

TEST(Typefaces, DamagedBytesAreRefused) {
  Typeface face = SquareFace();
  face.AtlasSize = {2, 2};
  face.Atlas = {1, 2, 3, 4};
  const std::string bytes = face.Encode();
  EXPECT_EQ(Typeface::Decode(bytes).Encode(), bytes);
  // Tries every shorter prefix, the empty one included, so a cut at any field has to be noticed.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_THROW(Typeface::Decode(bytes.substr(0, length)), std::runtime_error) << length;
  }
}

class LabelTest : public EngineTest {
 protected:
  LabelTest() : EngineTest({.Content = true}) {}
};

TEST_F(LabelTest, FollowsItsTermUntilGivenAText) {
  auto source = std::make_shared<LocalizationSource>();
  source->Languages = {{"en", "English", {{"HI", "Hello"}}}, {"es", "Spanish", {{"HI", "¡Hola, qué tal!"}}}};
  Localization::AddSource(source);
  Label& label = *Spawn(R"({"style": "heading", "term": "HI"})").Get<Label>();
  const float englishWidth = label.PreferredLength(HORIZONTAL);

  Localization::SetLanguage("es");
  EXPECT_GT(label.PreferredLength(HORIZONTAL), englishWidth);
  // Wide enough to keep the text on one line, or LinesOf would put bars in it. The capitals come
  // from the heading style, accented letters included.
  RectOf(label).SetSize({2000, 100});
  EXPECT_EQ(LinesOf(label.GetLayout()), "¡HOLA, QUÉ TAL!");

  label.SetText("7");
  // SetText has detached the label from its term, so this change of language must not bring
  // "Hello" back.
  Localization::SetLanguage("en");
  EXPECT_EQ(label.Text(), "7");
}

TEST_F(LabelTest, TheBuiltTypefacesHaveSpanishLettersAndKerning) {
  for (const char* style : {"body", "heading"}) {
    Label& label = *Spawn(fmt::format(R"({{"style": "{}"}})", style)).Get<Label>();
    // Replaces the label's text on each call and measures it straight away.
    const auto widthOf = [&](const char* text) {
      label.SetText(text);
      return label.PreferredLength(HORIZONTAL);
    };
    EXPECT_LT(widthOf("AV"), widthOf("A") + widthOf("V") - 1) << style;
    EXPECT_NEAR(widthOf("Ñ"), widthOf("N"), 0.5f) << style;
    // A character the typeface lacks takes the width of the question mark.
    EXPECT_EQ(widthOf("語"), widthOf("?")) << style;
  }
}

}  // namespace
}  // namespace tarvo
