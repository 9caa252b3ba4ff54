#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/time/routine.h"

namespace tarvo {

/// The downloaded packages in the profile's folder, and the list of their hashes that says which are current.
/// `AssetBundleManager` owns one. Names carry their suffix.
class PackageCache {
 public:
  static constexpr const char* CACHED_HASHES_FILE_NAME = "hashes.json";

  /// Nothing for a name that is not a plain file name.
  static std::optional<std::filesystem::path> GetCachePath(const std::string& assetBundleName);
  static std::filesystem::path GetCachedHashesFilePath();

  /// Starts with the saved list.
  PackageCache() { LoadCachedAssetBundleHashes(); }

  /// A damaged list counts as empty.
  void LoadCachedAssetBundleHashes();
  void SaveCachedAssetBundleHashes() const;

  bool IsAssetBundleCached(const std::string& assetBundleName, const std::string& hash) const;
  void UpdateCachedHash(const std::string& assetBundleName, const std::string& hash);
  void ClearCachedHash(const std::string& assetBundleName) { assetBundleCacheHashes.erase(assetBundleName); }

  /// Checks the bytes against the hash and writes them, both on a worker thread, and then records the hash.
  /// On failure it sets `error` and changes nothing else.
  Routine Store(std::string assetBundleName, std::string hash, std::string bytes, std::string& error);

 private:
  std::map<std::string, std::string> assetBundleCacheHashes;
};

}  // namespace tarvo
