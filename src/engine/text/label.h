#pragma once

#include <optional>
#include <string>

#include "engine/text/text_geometry.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout.h"

namespace tarvo {

class Font;

/// Shows a text, or the translation of a term, in its node's rectangle. Unless told otherwise it is centred,
/// wraps, obeys markup (see `ParseMarkup`) and shrinks when it does not fit.
class Label : public Graphic, public LayoutContent {
 public:
  void Describe(Fields& fields) override;

  /// With a term, its translation.
  const std::string& Text() const;
  /// Ends following a term.
  void SetText(std::string value);
  const std::string& Term() const { return term; }
  /// Shows the term's translation, also after the language or the texts change. An empty term shows nothing.
  /// Its parameters come from the nearest `ParameterProvider` on or above the node, then from those in scope.
  void SetTerm(std::string value);
  /// Translates the term again, for when one of its parameters has changed.
  void Retranslate() { translated.reset(); }

  const std::shared_ptr<Font>& GetFont() const { return font; }
  void SetFont(std::shared_ptr<Font> value) { font = std::move(value); }
  float FontSize() const { return size; }
  void SetFontSize(float value) { size = value; }
  void SetAlignment(Alignment value) { align = value; }
  /// Off for what players type.
  void SetMarkup(bool value) { markup = value; }

  /// The characters as they are drawn, placed from the rectangle's bottom left corner.
  const TextLayout& GetLayout() const;
  /// The width of the text on unbroken lines, or its height at the rectangle's width; both before shrinking.
  float PreferredLength(int axis) const override;

  bool IsEmpty() const override { return Text().empty(); }
  void Draw(DrawList& list, const DrawState& state) override;

 private:
  friend class TextMesh;

  /// All that the layout depends on, apart from the text and the box.
  struct Style {
    std::shared_ptr<Font> Lettering;
    float Size;
    float MinSize;
    Vec2 Align;
    bool Wraps;
    bool Ellipsis;
    bool Markup;
    bool Capitals;

    bool operator==(const Style&) const = default;
  };

  /// A result, and the input it was worked out for.
  template <class Key, class Value>
  struct Memo {
    Key For;
    Value Result;
  };

  /// Fields can be written directly by clips, so the caches compare their inputs instead of being told.
  struct Cache {
    std::string Text;
    Style Look;
    StyledText Characters;
    std::optional<float> Width{};
    std::optional<Memo<float, float>> Height{};
    std::optional<Memo<Vec2, TextLayout>> Placed{};
    std::optional<Memo<Color, TextGeometry>> Geometry{};
  };

  Cache& Current() const;
  TextFormat FormatFor(Vec2 box) const;
  void DrawText(DrawList& list, const Mat4& toWorld, Color tint) const;

  std::string text;
  std::string term;
  std::shared_ptr<Font> font;
  float size = 40;
  std::optional<float> minSize;
  Alignment align;
  bool wraps = true;
  bool ellipsis = false;
  bool markup = true;
  bool capitals = false;

  mutable std::optional<Memo<int, std::string>> translated;
  mutable std::optional<Cache> cache;
};

}  // namespace tarvo
