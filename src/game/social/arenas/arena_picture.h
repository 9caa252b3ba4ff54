#pragma once

#include <string>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;

/// Hides `image` and fills it with the picture of that arena, showing it only once a picture has come. An
/// arena without one leaves it hidden.
Routine ShowArenaPicture(std::string arenaId, Handle<Image> image);

}  // namespace tarvo
