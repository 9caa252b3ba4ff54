#pragma once

#include <string>
#include <string_view>

#include "pack/converter.h"

namespace tarvo {

/// Reads a text file and replaces each `opening`NAME`closing` with the file NAME, relative to the one that
/// names it.
std::string ReadWithIncludes(Conversion& conversion, const std::string& path, std::string_view opening,
                             std::string_view closing);

}  // namespace tarvo
