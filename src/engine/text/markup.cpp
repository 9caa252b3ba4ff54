/*
 * Turns UTF-8 text into characters that each carry their style. The reader eats the text from the
 * front: a tag that is obeyed changes the state or adds a picture, and anything else loses one
 * character, which is added with the state in force.
 */
#include "engine/text/markup.h"

#include <string>

#include "base/strings.h"

namespace tarvo {
namespace {

constexpr size_t LONGEST_TAG = 24;

class MarkupReader {
 public:
  StyledText Read(std::u32string_view text) {
    while (!text.empty()) {
      // The limit counts both brackets; a "<" with no ">" within it is an ordinary character. For
      // "<b>", `close` is 2, the tag is "b" and three characters are removed.
      const size_t close = text[0] == U'<' ? text.substr(0, LONGEST_TAG).find(U'>') : text.npos;
      if (close != text.npos && Obey(EncodeUtf8(text.substr(1, close - 1)))) {
        text.remove_prefix(close + 1);
      } else {
        Add({.Code = text[0]});
        text.remove_prefix(1);
      }
    }
    return std::move(result);
  }

 private:
  bool Obey(std::string_view tag) {
    constexpr std::string_view COLOR = "color=";
    constexpr std::string_view SPRITE = "sprite=";
    if (isLiteral) {
      // Inside `<noparse>` only its closing tag is obeyed. In "<noparse><</noparse>" the second
      // "<" first yields the tag "</noparse", which does not match, so it is shown and the real
      // closing tag follows.
      isLiteral = tag != "/noparse";
      return !isLiteral;
    }
    if (tag == "noparse") {
      isLiteral = true;
    } else if (tag == "b") {
      ++boldDepth;
    } else if (tag == "/b") {
      // A closing tag with nothing to close is swallowed without effect. Counting the depth keeps
      // "y" bold in "<b><b>x</b>y</b>".
      if (boldDepth > 0) --boldDepth;
    } else if (tag == "/color") {
      if (!tints.empty()) tints.pop_back();
    } else if (tag.starts_with(COLOR)) {
      const auto tint = Color::Parse(tag.substr(COLOR.size()));
      // Refusing the tag makes the caller show it as written.
      if (!tint) return false;
      tints.push_back(*tint);
    } else if (tag.starts_with(SPRITE)) {
      const auto index = ParseInt(tag.substr(SPRITE.size()));
      if (!index || *index < 0) return false;
      Add({.SpriteIndex = *index});
    } else {
      return false;
    }
    return true;
  }

  void Add(StyledCharacter character) {
    character.IsBold = boldDepth > 0;
    if (!tints.empty()) character.Tint = tints.back();
    result.push_back(character);
  }

  StyledText result;
  std::vector<Color> tints;
  int boldDepth = 0;
  bool isLiteral = false;
};

}  // namespace

StyledText ParseMarkup(std::string_view text) {
  return MarkupReader().Read(DecodeUtf8(text));
}

StyledText PlainText(std::string_view text) {
  StyledText result;
  for (const char32_t code : DecodeUtf8(text)) {
    result.push_back({.Code = code});
  }
  return result;
}

std::string EscapeMarkup(std::string_view text) {
  // Only the bracket itself is wrapped, so a typed closing tag cannot end the wrapping.
  return ReplaceAll(text, "<", "<noparse><</noparse>");
}

}  // namespace tarvo
