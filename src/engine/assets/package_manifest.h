// The list of all content packages with their hashes and dependencies: the one asset of a manifest package.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"

namespace tarvo {

/// Package names carry their suffix here.
class PackageManifest : public Asset {
 public:
  static constexpr std::string_view KIND = "manifest";
  static constexpr std::string_view ASSET_NAME = "AssetBundleManifest";

  struct Entry {
    std::string Name;
    std::string Hash;                       ///< 128 bits of the file's hash, as 32 hexadecimal digits.
    std::vector<std::string> Dependencies;  ///< Direct or not, in the manifest's order.

    void Describe(Fields& fields);
  };

  /// The hash under which a package's file is listed. Safe on any thread.
  static std::string HashOf(std::string_view fileBytes);

  void Describe(Fields& fields);

  std::vector<std::string> GetAllNames() const;

  /// Empty for a package that is not listed.
  std::string GetHash(std::string_view package) const;
  std::vector<std::string> GetAllDependencies(std::string_view package) const;

  std::vector<Entry> Packages;

 private:
  const Entry* Find(std::string_view package) const;
};

}  // namespace tarvo
