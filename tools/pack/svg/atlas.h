#pragma once

#include <vector>

#include "pack/svg/svg_picture.h"

namespace tarvo {

/// Emits one texture, named as the source, that holds all the pictures, and a sprite "SOURCE/NAME" for each.
void EmitAtlas(Conversion& conversion, std::vector<SvgPicture> pictures);

}  // namespace tarvo
