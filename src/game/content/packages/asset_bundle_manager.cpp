/*
 * Queues requests for packages and their assets, and starts a routine for each from `Update`. A
 * package request goes to the download queue or the load queue according to whether the cache
 * holds it under the manifest's hash, so packages can be asked for with success only once the
 * manifest is in. The package's dependencies are then fetched before the caller is answered. A run
 * over a whole set is built from the same single requests and counts their answers. The queues
 * belong to the node, while the manifest, the cache and the events sit in the shared state and
 * outlast it.
 */
#include "game/content/packages/asset_bundle_manager.h"

#include "base/strings.h"
#include "engine/os/device.h"
#include "game/content/packages/asset_bundle_manager_state.h"
#include "game/shell/screens/scene_loader.h"

namespace tarvo {
namespace {

const RegisterComponent<AssetBundleManager> REGISTRATION("AssetBundleManager");

// Fills the scene loader's two hooks during static initialisation; the variable exists for that
// effect alone. `done` is called whether or not the package came, so the scene loader cannot tell
// a failure from it.
[[maybe_unused]] const bool HOLDS_THE_SCENES = [] {
  SceneLoader::UnloadAllPackages = &AssetBundleManager::UnloadAllAssetBundles;
  SceneLoader::FetchPackage = [](const std::string& name, std::function<void()> done) {
    AssetBundleManager::LoadOrDownloadAssetBundleAsync(name, [done](auto) { done(); });
  };
  return true;
}();

// The queue must not be empty. The item leaves the queue before its routine starts, so a routine
// that queues more work does not disturb it.
template <class Item>
Item TakeFirst(std::deque<Item>& queue) {
  Item item = std::move(queue.front());
  queue.pop_front();
  return item;
}

}  // namespace

void LogVerbose(std::string_view message) {
  Log::Info("[ASSET BUNDLES] {}", message);
}

AssetBundleManager::State& AssetBundleManager::Shared() {
  return Engine::Service<State>();
}

Event<const std::string&, std::int64_t>& AssetBundleManager::OnDownloadStarted() {
  return Shared().OnDownloadStarted;
}

Event<const std::string&, float, std::int64_t>& AssetBundleManager::OnDownloadProgress() {
  return Shared().OnDownloadProgress;
}

Event<const std::string&, std::int64_t>& AssetBundleManager::OnDownloadFinished() {
  return Shared().OnDownloadFinished;
}

Event<const std::string&, std::int64_t>& AssetBundleManager::OnLoadStarted() {
  return Shared().OnLoadStarted;
}

Event<const std::string&, std::int64_t>& AssetBundleManager::OnLoadFinished() {
  return Shared().OnLoadFinished;
}

Event<int>& AssetBundleManager::OnDownloadQueuePaused() {
  return Shared().OnDownloadQueuePaused;
}

bool AssetBundleManager::AllowDownloadOnCarrierData() {
  return Shared().AllowDownloadOnCarrierData;
}

void AssetBundleManager::SetAllowDownloadOnCarrierData(bool allow) {
  Shared().AllowDownloadOnCarrierData = allow;
}

bool AssetBundleManager::IsDownloadingOnCarrierData() {
  return Device::Facts().Reachability == NetworkReachability::ReachableViaCarrierDataNetwork;
}

bool AssetBundleManager::MayDownload() {
  return !IsDownloadingOnCarrierData() || AllowDownloadOnCarrierData();
}

std::string AssetBundleManager::GetAssetBundleNameWithExtension(std::string bundleName) {
  if (!bundleName.ends_with(ASSET_BUNDLE_EXTENSION)) bundleName += ASSET_BUNDLE_EXTENSION;
  return bundleName;
}

bool AssetBundleManager::IsAssetBundleValid(const std::string& bundleName) {
  const auto& manifest = Shared().manifest;
  return manifest && !manifest->GetHash(GetAssetBundleNameWithExtension(bundleName)).empty();
}

AssetBundleManager::Names AssetBundleManager::GetAllAssetBundleNames() {
  return Shared().manifest ? Shared().manifest->GetAllNames() : Names();
}

// Unlike its neighbours it does not add the suffix, so callers must. The hash is the present
// manifest's, so a package cached from older content counts as missing and is downloaded again.
bool AssetBundleManager::IsCached(const std::string& bundleName) {
  const State& state = Shared();
  return state.manifest && state.cache.IsAssetBundleCached(bundleName, state.manifest->GetHash(bundleName));
}

std::int64_t AssetBundleManager::GetAssetBundleSize(const std::string& bundleName) {
  const auto& sizes = Shared().assetBundleSizes;
  const auto size = sizes.find(GetAssetBundleNameWithExtension(bundleName));
  return size == sizes.end() ? 0 : size->second;
}

// A package whose size is unknown adds 0. With sizes 5, 7 and 9, of which the 7 is cached, the
// result is 14.
std::int64_t AssetBundleManager::GetTotalDownloadSize(const Names& assetBundles) {
  std::int64_t total = 0;
  for (const std::string& name : assetBundles) {
    if (!IsCached(GetAssetBundleNameWithExtension(name))) total += GetAssetBundleSize(name);
  }
  return total;
}

void AssetBundleManager::Update() {
  ScheduleDownloads();
  while (!loadBundleQueue.empty()) {
    StartRoutine(LoadAssetBundleCoroutine(TakeFirst(loadBundleQueue)));
  }
  while (!loadAssetQueue.empty()) {
    StartRoutine(LoadAssetFromBundleCoroutine(TakeFirst(loadAssetQueue)));
  }
}

// Each running download holds one slot, which `DownloadAssetBundleCoroutine` gives back. With a
// limit of 2, one running and three queued, one starts and two stay.
void AssetBundleManager::ScheduleDownloads() {
  if (MayDownload()) {
    pauseDownloadQueue = false;
    while (concurrentDownloads < MAX_CONCURRENT_DOWNLOADS && !downloadBundleQueue.empty()) {
      ++concurrentDownloads;
      StartRoutine(DownloadAssetBundleCoroutine(TakeFirst(downloadBundleQueue)));
    }
  } else if (!pauseDownloadQueue && !downloadBundleQueue.empty()) {
    // The flag makes the event come once per pause, not once per frame; the first frame in which
    // downloads are allowed clears it.
    pauseDownloadQueue = true;
    OnDownloadQueuePaused().Raise(static_cast<int>(downloadBundleQueue.size()));
  }
}

void AssetBundleManager::LoadOrDownloadAssetBundleAsync(const std::string& bundleName,
                                                        PackageCallback callback) {
  if (!callback) callback = [](const auto&) {};
  const Handle<AssetBundleManager> manager = instance();
  if (!manager) return callback(nullptr);
  const std::string name = GetAssetBundleNameWithExtension(bundleName);
  manager->EnqueueBundle(name, [manager, name, callback](std::shared_ptr<Package> bundle) {
    if (!bundle) return callback(nullptr);
    manager->StartRoutine(manager->LoadDependencyBundles(std::move(bundle), name, callback));
  });
}

/// Asks for the package alone.
void AssetBundleManager::EnqueueBundle(const std::string& bundleName, PackageCallback callback) {
  const std::string name = GetAssetBundleNameWithExtension(bundleName);
  // A package that the manifest lacks, or any request made before there is a manifest, is answered
  // inside this call.
  if (!IsAssetBundleValid(name)) return callback(nullptr);
  auto& queue = IsCached(name) ? loadBundleQueue : downloadBundleQueue;
  // Requests for the same package are not merged: the second waits in its routine for the first,
  // and then finds the package loaded if that went well.
  queue.push_back({name, Shared().manifest->GetHash(name), std::move(callback)});
}

void AssetBundleManager::LoadOrDownloadAllAssetBundlesAsync(Names& specificAssetBundles,
                                                            LoadOperationResultCallback callback,
                                                            LoadCountCallback countCallback) {
  if (UseRawAssets()) return callback(std::nullopt);
  for (std::string& name : specificAssetBundles) {
    name = GetAssetBundleNameWithExtension(std::move(name));
  }
  instance()->StartRoutine(
      instance()->LoadAllCoroutine(specificAssetBundles, std::move(callback), std::move(countCallback)));
}

Routine AssetBundleManager::LoadAllCoroutine(Names names, LoadOperationResultCallback callback,
                                             LoadCountCallback countCallback) {
  State& state = Shared();
  // While an earlier run is still going, the list in memory is ahead of the file.
  if (!loadingAllAssetBundles) state.cache.LoadCachedAssetBundleHashes();
  co_await LoadAndWaitForManifest();
  if (!state.manifest) {
    callback("Asset bundle manifest could not be loaded, no asset bundles will be loaded");
    co_return;
  }

  if (names.empty()) names = state.enabledAssetBundles;
  if (names.empty()) names = GetAllAssetBundleNames();
  Names outdated;
  for (std::string& name : names) {
    name = GetAssetBundleNameWithExtension(std::move(name));
    if (!IsCached(name)) outdated.push_back(name);
  }
  // The count includes packages already cached, the bytes do not: ten packages, of which three of
  // 4 MB each are not cached, give 10 and 12 MB.
  if (countCallback) countCallback(static_cast<int>(names.size()), GetTotalDownloadSize(names));
  // Makes new addresses before the downloads begin, so that stored ones with less time left are
  // not used.
  state.addresses.CacheCdnUrls(outdated);

  // The answers come from routines of this node, so none outlives this one.
  loadingAllAssetBundles = true;
  std::size_t answers = 0;
  Names failed;
  for (const std::string& name : names) {
    // The answer may come inside this call, so the counters are set before the loop and the wait
    // comes after it. A name given twice is asked for and counted twice, which keeps the total
    // right.
    LoadOrDownloadAssetBundleAsync(name, [&answers, &failed, name](const auto& bundle) {
      ++answers;
      if (!bundle) failed.push_back(name);
    });
  }
  co_await Until([&] { return answers == names.size(); });
  loadingAllAssetBundles = false;
  state.cache.SaveCachedAssetBundleHashes();

  if (failed.empty()) {
    callback(std::nullopt);
  } else {
    // A failed dependency shows up here only if it is itself among the names.
    callback("Failed to load the following asset bundles: " + Join(failed, ", "));
  }
}

// During a run the new hashes are in memory alone, and a paused app may be ended by the system
// without notice. Outside a run they are saved as they change.
void AssetBundleManager::OnAppPause(bool paused) {
  if (paused && loadingAllAssetBundles) Shared().cache.SaveCachedAssetBundleHashes();
}

/// A run of a whole set saves once, at its end.
void AssetBundleManager::SaveHashesOutsideRun() const {
  if (!loadingAllAssetBundles) Shared().cache.SaveCachedAssetBundleHashes();
}

}  // namespace tarvo
