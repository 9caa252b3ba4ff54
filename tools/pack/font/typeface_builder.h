#pragma once

#include <string_view>

#include "engine/assets/typeface.h"

namespace tarvo {

/// Turns the Latin letters and common signs of a font file into a distance-field atlas with its kerning.
/// Throws std::runtime_error when the bytes are not a scalable font.
Typeface BuildTypeface(std::string_view fontFile);

}  // namespace tarvo
