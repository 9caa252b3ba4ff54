// Gathers the converted assets and lays out the content folder: the built-in resources, the content packages
// with their manifests and lists, and the plain files.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/archive.h"
#include "engine/assets/package_manifest.h"
#include "pack/converter.h"

namespace tarvo {

class ContentWriter {
 public:
  /// Answers an error message when the asset's package already has one of the same name and kind.
  std::optional<std::string> Add(PackedAsset asset);

  /// Writes the files that differ and removes those that no longer belong.
  void Write(const std::filesystem::path& folder, unsigned jobs) const;

  /// Writes each asset as a file of its own, for people to look at.
  void Dump(const std::filesystem::path& folder) const;

 private:
  using Assets = std::map<std::string, AssetData>;  // By path, extension and kind, in lower case.
  using Files = std::map<std::string, std::string>;

  Archive BuiltInResources() const;
  std::string RawAssetConfig() const;
  void AddPackages(Files& files, unsigned jobs) const;
  static void WriteEnabledBundles(Files& files, const std::vector<std::string>& enabledBundles);
  static void WriteAssetBundleSizes(Files& files, const PackageManifest& manifest);
  std::map<std::string, std::set<std::string>> DirectDependencies() const;

  Assets builtIn;
  Assets plainFiles;
  std::map<std::string, Assets> packages;
};

}  // namespace tarvo
