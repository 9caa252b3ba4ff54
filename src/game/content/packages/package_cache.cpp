/*
 * Keeps packages as files in the data folder, beside a JSON map from package name to hash that
 * decides which of them count as current. The map is read at construction, changed in memory, and
 * written back only by `SaveCachedAssetBundleHashes`, so a hash recorded by `Store` lasts beyond
 * this object only after a save.
 */
#include "game/content/packages/package_cache.h"

#include <future>

#include "base/files.h"
#include "engine/os/device.h"
#include "game/content/packages/asset_bundle_manager_state.h"

namespace tarvo {
namespace {

/// The reason for a failure, or nothing. What is cached can be fetched again, so it need not be durable.
std::string WriteCacheFile(const std::filesystem::path& path, std::string_view bytes) {
  try {
    WriteFileAtomically(path, bytes, {.Durable = false});
    return "";
  } catch (const std::system_error& error) {
    return error.what();
  }
}

}  // namespace

std::optional<std::filesystem::path> PackageCache::GetCachePath(const std::string& assetBundleName) {
  // Joining an absolute name would replace the data folder altogether, so only plain names get a
  // path.
  if (!IsPlainFileName(assetBundleName)) return std::nullopt;
  return Device::DataFolder() / assetBundleName;
}

std::filesystem::path PackageCache::GetCachedHashesFilePath() {
  return Device::DataFolder() / CACHED_HASHES_FILE_NAME;
}

void PackageCache::LoadCachedAssetBundleHashes() {
  // Cleared first, so that a missing or damaged file leaves no old entries behind.
  assetBundleCacheHashes.clear();
  const std::string text = ReadFile(GetCachedHashesFilePath()).value_or("");
  if (text.empty()) return;
  try {
    const Json list = Json::Parse(text);
    if (!list.IsNull()) assetBundleCacheHashes = FromJson<decltype(assetBundleCacheHashes)>(list);
  } catch (const JsonError& error) {
    Log::Warning("{}", error.what());
    LogVerbose("Failed to load asset bundle hashes, all asset bundles will be re-downloaded");
  }
}

void PackageCache::SaveCachedAssetBundleHashes() const {
  const std::string error = WriteCacheFile(GetCachedHashesFilePath(), ToJson(assetBundleCacheHashes).Dump());
  if (!error.empty()) Log::Warning("Could not save the asset bundle hashes: {}", error);
}

bool PackageCache::IsAssetBundleCached(const std::string& assetBundleName, const std::string& hash) const {
  const auto cached = assetBundleCacheHashes.find(assetBundleName);
  return cached != assetBundleCacheHashes.end() && cached->second == hash;
}

void PackageCache::UpdateCachedHash(const std::string& assetBundleName, const std::string& hash) {
  assetBundleCacheHashes[assetBundleName] = hash;
}

// The inputs are taken by value and live as long as the routine, but `error` is the caller's
// string and must outlive it.
Routine PackageCache::Store(std::string assetBundleName, std::string hash, std::string bytes,
                            std::string& error) {
  // For a name that is not plain there is no path, and `value()` throws.
  const std::filesystem::path path = GetCachePath(assetBundleName).value();
  // If the routine is stopped, the future's destructor waits for the worker before its inputs go.
  auto writing =
      std::async(std::launch::async, [&, expected = Engine::ExpectAnswer()]() mutable -> std::string {
        const auto untilWritten = std::move(expected);
        // The check comes before the write, so bytes that do not match never replace a cached
        // file.
        if (PackageManifest::HashOf(bytes) != hash) return "The file does not match its hash";
        return WriteCacheFile(path, bytes);
      });
  co_await Until([&] { return writing.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  error = writing.get();
  // Recorded after the worker has ended, so the worker never touches the map.
  if (error.empty()) UpdateCachedHash(assetBundleName, hash);
}

}  // namespace tarvo
