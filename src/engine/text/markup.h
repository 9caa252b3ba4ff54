#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/maths.h"

namespace tarvo {

/// One character of a text, or one inline picture, with the style in force at its place.
struct StyledCharacter {
  char32_t Code = 0;
  int SpriteIndex = -1;  ///< Not negative for an inline picture.
  bool IsBold = false;
  std::optional<Color> Tint{};

  bool IsSprite() const { return SpriteIndex >= 0; }
};

using StyledText = std::vector<StyledCharacter>;

/// Reads `<b>`, `<color=#RRGGBB[AA]>`, their closing tags, `<sprite=N>` and `<noparse>`...`</noparse>`.
/// Whatever is not a well-formed tag is shown as it is written.
StyledText ParseMarkup(std::string_view text);

/// The text with no tag obeyed: for what players type.
StyledText PlainText(std::string_view text);

/// Wraps what a player typed so that it can stand inside a text with markup and still be shown as typed.
std::string EscapeMarkup(std::string_view text);

}  // namespace tarvo
