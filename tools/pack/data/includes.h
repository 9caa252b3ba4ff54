#pragma once

#include <string>
#include <string_view>

#include "pack/converter.h"

namespace tarvo {

/// Reads a text file and replaces each `opening`NAME`closing` with the file NAME, relative to the one that
/// names it.
std::string ReadWithIncludes(Conversion& conversion, const std::string& path, std::string_view opening,
                             std::string_view closing);

/// Reads an SVG file with the files that its `<!-- include "NAME" -->` comments name.
inline std::string ReadSvg(Conversion& conversion, const std::string& path) {
  return ReadWithIncludes(conversion, path, "<!-- include \"", "\" -->");
}

}  // namespace tarvo
