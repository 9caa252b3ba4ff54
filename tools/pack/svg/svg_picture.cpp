/*
 * Draws SVG documents into bitmaps and reads the sprite settings from their data-* attributes. A
 * plain file is drawn whole with the settings of its root, while each symbol of a sheet is first
 * wrapped by Isolate in a small document and brings its own settings. Both ways meet in Draw,
 * whose errors are rethrown with the path added. Tags are views into the document's text, so that
 * string must outlive them.
 */
#include "pack/svg/svg_picture.h"

#include <algorithm>
#include <cctype>

#include "base/strings.h"
#include "pack/data/includes.h"

namespace tarvo {
namespace {

// Isolate replaces the sheet's root element, so the prefixes that the contents rely on have to be
// declared again.
constexpr std::string_view NAMESPACES =
    R"(xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")";

/// The opening tag of an element. Only its attributes are read here; the drawing library checks the document.
class Tag {
 public:
  explicit Tag(std::string_view text) : text(text) {}

  std::string_view Text() const { return text; }

  /// Empty when absent.
  std::string_view Attribute(std::string_view name) const {
    const std::string key = std::string(name) + "=";
    for (size_t at = text.find(key); at != text.npos; at = text.find(key, at + 1)) {
      const size_t quote = at + key.size();
      // The space before the name keeps "id" from matching the end of "data-id". Looking one
      // character back is possible because a tag's text begins with '<'.
      if (!std::isspace(static_cast<unsigned char>(text[at - 1])) || quote >= text.size()) continue;
      // Whatever follows the equals sign is taken as the quote, so single and double quotes both
      // work.
      return text.substr(quote + 1, text.find(text[quote], quote + 1) - quote - 1);
    }
    return {};
  }

  /// `fallback` when absent. One number stands for all.
  template <int Size>
  glm::vec<Size, float> Numbers(std::string_view name, glm::vec<Size, float> fallback) const {
    // For four numbers, "8" gives 8 everywhere, "1,2 3,4" gives 1, 2, 3 and 4, and "1 2" is an
    // error. An absent or blank attribute leaves no words, so the fallback stays untouched.
    std::vector<std::string> words = Split(ReplaceAll(Attribute(name), ",", " "), ' ');
    std::erase(words, "");
    for (int i = 0; i < Size && !words.empty(); ++i) {
      const auto number = words.size() == 1      ? ParseFloat(words[0])
                          : words.size() == Size ? ParseFloat(words[i])
                                                 : std::nullopt;
      if (!number) throw std::runtime_error(fmt::format("{} needs {} number(s)", name, Size));
      fallback[i] = *number;
    }
    return fallback;
  }

 private:
  std::string_view text;
};

std::vector<Tag> FindTags(std::string_view document, std::string_view element) {
  std::vector<Tag> tags;
  for (size_t at = document.find('<'); at != document.npos; at = document.find('<', at + 1)) {
    const std::string_view rest = document.substr(at);
    if (rest.starts_with("<!--")) {
      // Skips comments, so that an element inside one is not found. A comment that never ends also
      // ends the search.
      at = document.find("-->", at);
      if (at == document.npos) break;
    } else if (rest.substr(1, rest.find_first_of(" \t\r\n/>") - 1) == element) {
      // Without a '>' the search result wraps around to a length of 0 and the tag's text is empty,
      // which RootOf checks for.
      tags.emplace_back(rest.substr(0, rest.find('>') + 1));
    }
  }
  return tags;
}

Tag RootOf(std::string_view document, const std::string& path) {
  const auto tags = FindTags(document, "svg");
  if (tags.empty() || !tags.front().Text().ends_with('>'))
    throw SourceError(path, "", "has no <svg> element");
  return tags.front();
}

float ScaleOf(const Tag& tag, float fallback) {
  return tag.Numbers("data-scale", glm::vec1(fallback)).x;
}

SvgPicture Draw(std::string name, std::string_view document, const Tag& settings, float scale) {
  SvgPicture picture{.Name = std::move(name), .Pixels = RenderSvg(document, scale)};
  picture.Repeat = settings.Attribute("data-wrap") == "repeat";

  SpriteData& sprite = picture.Sprite;
  // The size is in the document's own units: 128 pixels drawn at scale 2 make a sprite 64 wide. A
  // larger scale adds detail, not size.
  sprite.Size = glm::vec2(picture.Pixels.Width, picture.Pixels.Height) / scale;
  sprite.Pivot = settings.Numbers("data-pivot", sprite.Pivot);
  const glm::vec4 border = settings.Numbers("data-border", sprite.Border);  // Left, top, right, bottom.
  // The sprite stores left, bottom, right, top, so "1 2 3 4" becomes 1, 4, 3, 2.
  sprite.Border = {border.x, border.w, border.z, border.y};
  if (border.x + border.z > sprite.Size.x || border.y + border.w > sprite.Size.y) {
    throw std::runtime_error("data-border is wider than the picture");
  }
  return picture;
}

/// The sheet's document, showing nothing but one of its symbols.
std::string Isolate(std::string_view document, const Tag& root, const Tag& symbol) {
  // The zero fallback lets one check catch both a missing viewBox and an empty one.
  const glm::vec4 box = symbol.Numbers("viewBox", glm::vec4(0));
  if (box.z <= 0 || box.w <= 0) throw std::runtime_error("needs a viewBox");

  // The tag's text points into the document, so the difference of the pointers is the offset just
  // past the root's opening tag. Both must view the same string.
  const size_t start = root.Text().data() + root.Text().size() - document.data();
  const std::string_view contents = document.substr(start, document.rfind("</svg") - start);
  const std::string_view lineBreaks = document.substr(0, start);  // Kept, so that errors give the right line.
  // Everything goes into <defs>, where it is not drawn but can still be referred to; <use> then
  // shows the one symbol. Taking the size from the viewBox makes one unit one pixel before
  // scaling.
  return fmt::format(R"(<svg {0} width="{1}" height="{2}">{3}<defs>{4}</defs>)"
                     R"(<use href="#{5}" width="{1}" height="{2}"/></svg>)",
                     NAMESPACES, box.z, box.w, std::string(std::ranges::count(lineBreaks, '\n'), '\n'),
                     contents, symbol.Attribute("id"));
}

}  // namespace

SvgPicture SvgPicture::FromFile(Conversion& conversion, const std::string& path) {
  const std::string document = ReadSvg(conversion, path);
  const Tag root = RootOf(document, path);
  try {
    // Removes only the last extension: "a.b.svg" is named "a.b".
    return Draw(std::filesystem::path(path).stem().string(), document, root, ScaleOf(root, 1));
  } catch (const std::runtime_error& error) {
    throw SourceError(path, "", error.what());
  }
}

std::vector<SvgPicture> SvgPicture::FromSymbols(Conversion& conversion, const std::string& path) {
  const std::string document = ReadSvg(conversion, path);
  const Tag root = RootOf(document, path);

  std::vector<SvgPicture> pictures;
  for (const Tag& symbol : FindTags(document, "symbol")) {
    const std::string id(symbol.Attribute("id"));
    // A symbol skipped here still lies in the <defs> of the others, so they can use it as a shared
    // part.
    if (id.empty() || id.starts_with('_')) continue;
    try {
      // The symbol's own data-scale comes first, then the root's, then 1.
      pictures.push_back(
          Draw(id, Isolate(document, root, symbol), symbol, ScaleOf(symbol, ScaleOf(root, 1))));
    } catch (const std::runtime_error& error) {
      throw SourceError(path, "symbol " + id, error.what());
    }
  }
  return pictures;
}

}  // namespace tarvo
