// The file format of packages and sound banks: a zip file whose first member, "index.json", describes the
// others. Member names are never used as file paths. Safe on any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"

namespace tarvo {

struct Archive {
  enum class Compression { None, Deflate };

  std::string Name;
  std::vector<AssetData> Entries;

  /// Checks every checksum. Throws AssetError when the bytes are not a whole, undamaged archive.
  static Archive Read(std::string_view bytes);

  /// The same archive always gives the same bytes.
  std::string Write(Compression compression) const;

  /// The index.
  void Describe(Fields& fields);
};

}  // namespace tarvo
