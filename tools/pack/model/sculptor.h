#pragma once

#include "pack/converter.h"
#include "pack/model/description.h"
#include "pack/model/sculpture.h"

namespace tarvo::pack {

/// The "joints" of a shape description; a lone "root" when it has none.
Skeleton ReadSkeleton(const Entry& description);

/// Six colours, or the id of a model whose colour set of that number the title data holds.
ColorSet ReadColors(Conversion& conversion, const Entry& entry, size_t set = 0);

/// Makes a shape description into triangles. Its pictures and colour sets are read through `conversion`.
Sculpture Sculpt(Conversion& conversion, const Entry& description);

}  // namespace tarvo::pack
