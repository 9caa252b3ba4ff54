#pragma once

#include <map>

#include "base/log.h"
#include "engine/assets/package_manifest.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/packages/content_addresses.h"
#include "game/content/packages/package_cache.h"

namespace tarvo {

/// What lasts for the whole run, whether or not the manager's node exists. Names carry their suffix.
struct AssetBundleManager::State {
  Event<const std::string&, std::int64_t> OnDownloadStarted;
  Event<const std::string&, float, std::int64_t> OnDownloadProgress;
  Event<const std::string&, std::int64_t> OnDownloadFinished;
  Event<const std::string&, std::int64_t> OnLoadStarted;
  Event<const std::string&, std::int64_t> OnLoadFinished;
  Event<int> OnDownloadQueuePaused;
  bool AllowDownloadOnCarrierData = false;

  std::map<std::string, std::shared_ptr<Package>> loadedAssetBundles;
  /// One routine works on each of these; any other waits until it has done.
  std::set<std::string> bundlesInLoadOperation;
  std::set<std::string> bundlesToKeepLoaded;

  std::shared_ptr<Package> manifestAssetBundle;
  std::shared_ptr<PackageManifest> manifest;
  Names enabledAssetBundles;
  std::map<std::string, std::int64_t> assetBundleSizes;

  ContentAddresses addresses;
  PackageCache cache;
};

/// The package manager's progress lines.
void LogVerbose(std::string_view message);

}  // namespace tarvo
