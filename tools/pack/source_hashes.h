// The hashes of this tool's own source files, as they were when it was built. The build writes the
// definition.
#pragma once

#include <span>
#include <string_view>

namespace tarvo {

struct SourceHash {
  std::string_view Path;  ///< Under tools/pack/.
  std::string_view Hash;
};

std::span<const SourceHash> SourceHashes();

}  // namespace tarvo
