#pragma once

#include <glm/vec2.hpp>

#include <limits>
#include <vector>

#include "engine/text/markup.h"

namespace tarvo {

struct Typeface;

inline constexpr float UNLIMITED = std::numeric_limits<float>::infinity();

/// How a text is set into its box.
struct TextFormat {
  const Typeface* Regular = nullptr;
  const Typeface* Bold = nullptr;
  float Size = 40;
  float MinSize = 0;        ///< When above 0 the text shrinks, down to this size, until it fits the box.
  float LineHeight = 1.2f;  ///< In ems.
  float Tracking = 0;       ///< Added between characters, in ems.
  bool Wraps = true;
  bool Ellipsis = false;      ///< What still does not fit is cut off and marked with "…".
  glm::vec2 Alignment{0.5f};  ///< (0, 0) is bottom left, (1, 1) top right.
  glm::vec2 Box{UNLIMITED};

  const Typeface& FaceOf(const StyledCharacter& character) const {
    return character.IsBold && Bold ? *Bold : *Regular;
  }
};

struct PlacedCharacter {
  StyledCharacter Character;
  glm::vec2 Pen{};  ///< On the baseline, measured from the box's bottom left corner.
  float Advance = 0;
};

/// A text broken into lines and placed. Capitals are centred in their line, so a word looks centred in a
/// button.
struct TextLayout {
  /// The side of the square that an inline picture fills, in ems.
  static constexpr float SPRITE_SIZE = 1.15f;

  /// In a box without limit the text is aligned within its own extent.
  static TextLayout Of(const StyledText& text, const TextFormat& format);

  std::vector<PlacedCharacter> Characters;  ///< One for each character of the text that was not cut off.
  float Size = 0;                           ///< After shrinking.
  glm::vec2 Extent{};
  int LineCount = 0;
};

}  // namespace tarvo
