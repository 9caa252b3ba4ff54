#pragma once

#include <string>

#include "pack/model/sculpture.h"

namespace tarvo::pack {

/// The bytes of a binary glTF file, mirrored from the game's left-handed space into glTF's right-handed one.
std::string WriteGlb(const Sculpture& sculpture);

}  // namespace tarvo::pack
