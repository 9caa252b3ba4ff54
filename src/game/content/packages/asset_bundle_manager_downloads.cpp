/*
 * Fetches the manifest, the two JSON files that go with it, and the packages. A routine polls each
 * transfer, and a failed one drops its address so that the next try gets a new one. A downloaded
 * package is stored in the cache first and then loaded from there, by the same code that loads one
 * cached earlier. The outcome is read from the shared state, where a failure leaves no manifest or
 * no loaded package.
 */
#include "engine/assets/package_request.h"
#include "game/content/packages/asset_bundle_manager_state.h"
#include "game/content/packages/content_transfer.h"
#include "game/content/quality/quality_manager.h"

namespace tarvo {
namespace {

constexpr const char* ENABLED_BUNDLES_FILENAME = "EnabledBundles.json";
constexpr const char* BUNDLE_SIZES_FILENAME = "BundleSizes.json";

/// Leaves `bytes` empty when the file cannot be had.
Routine DownloadFile(ContentAddresses& addresses, std::string fileName, std::string logPrefix,
                     std::string& bytes) {
  const auto url = addresses.GetUrl(fileName);
  if (!url) co_return;
  // The query holds the access token, so it stays out of the log.
  LogVerbose(logPrefix + ContentAddresses::WithoutQuery(*url));
  const ContentTransfer transfer(*url);
  co_await Until([&] { return transfer.IsDone(); });
  if (transfer.Error().empty()) {
    bytes = transfer.Body();
  } else {
    addresses.Forget(fileName);
  }
}

Routine DownloadManifest(ContentAddresses& addresses, std::shared_ptr<Package>& package) {
  std::string bytes;
  // The manifest is named after its quality tier, which is also its folder: a tier called `hd`
  // gives a path ending in `hd/hd`.
  co_await DownloadFile(addresses, QualityManager::ActiveTierName(),
                        "Downloading asset bundle manifest from: ", bytes);
  if (bytes.empty()) co_return;
  // The manifest is small, and is read as part of its download, rather than a frame later.
  auto request = PackageRequest::FromMemory(std::move(bytes));
  request.Wait();
  package = request.Result();
}

/// A file that is missing, empty or unreadable leaves `value` as it is.
template <class T>
Routine DownloadJson(ContentAddresses& addresses, std::string fileName, T& value, std::string warning) {
  std::string text;
  co_await DownloadFile(addresses, fileName, "Downloading text file: ", text);
  if (text.empty()) co_return;
  try {
    // The conversion is complete before the assignment, so a throw leaves the old value whole.
    value = FromJson<T>(Json::Parse(text));
  } catch (const JsonError&) {
    Log::Warning("{}", warning);
  }
}

}  // namespace

void AssetBundleManager::LoadManifest(LoadOperationResultCallback callback) {
  instance()->StartRoutine(instance()->LoadManifestCoroutine(std::move(callback)));
}

Routine AssetBundleManager::LoadManifestCoroutine(LoadOperationResultCallback callback) {
  State& state = Shared();
  state.manifest = nullptr;
  // From here until the new manifest is in, new package requests are answered with null.
  if (const auto old = std::exchange(state.manifestAssetBundle, nullptr)) old->Unload(true);

  std::shared_ptr<Package> package;
  co_await DownloadManifest(state.addresses, package);
  const auto manifest = package ? package->Load<PackageManifest>(PackageManifest::ASSET_NAME) : nullptr;
  if (!manifest) {
    if (package) package->Unload(true);
    callback("Failed to load asset bundle manifest");
    co_return;
  }
  state.manifestAssetBundle = package;
  state.manifest = manifest;

  const RoutineHandle enabled =
      StartRoutine(DownloadJson(state.addresses, ENABLED_BUNDLES_FILENAME, state.enabledAssetBundles,
                                "Could not read the enabled asset bundles."));
  const RoutineHandle sizes = StartRoutine(DownloadJson(
      state.addresses, BUNDLE_SIZES_FILENAME, state.assetBundleSizes, "Could not read asset bundle sizes."));
  // The two files arrive side by side, and the callback waits for both because a full run reads
  // the enabled list next. Neither is required: if one fails, the manifest still counts as loaded.
  co_await enabled;
  co_await sizes;
  callback(std::nullopt);
}

Routine AssetBundleManager::LoadAndWaitForManifest() {
  if (Shared().manifest) co_return;
  Answer<std::optional<std::string>> answer;
  LoadManifest(answer);
  const std::optional<std::string> error = co_await answer;
  if (error) Log::Warning("{}", *error);
}

Routine AssetBundleManager::DownloadAssetBundleCoroutine(LoadBundleQueueData request) {
  const std::string& name = request.BundleName;
  co_await While([&] { return IsAssetBundleLoading(name); });
  if (!IsAssetBundleLoaded(name)) {
    // The routine does not pause between the test above and this mark, so on the one thread two
    // routines cannot both claim the package.
    Shared().bundlesInLoadOperation.insert(name);
    // Started on its own, so that nothing it throws can keep the slot or the mark.
    const RoutineHandle download = StartRoutine(DownloadAssetBundle(name, request.Hash));
    co_await download;
    Shared().bundlesInLoadOperation.erase(name);
  }
  --concurrentDownloads;
  request.Callback(GetLoadedAssetBundle(name));
}

Routine AssetBundleManager::DownloadAssetBundle(std::string bundleName, std::string hash) {
  State& state = Shared();
  if (!PackageCache::GetCachePath(bundleName)) {
    Log::Warning("Refusing an asset bundle whose name is not a plain file name: {}", bundleName);
    co_return;
  }
  const auto url = state.addresses.GetUrl(bundleName);
  if (!url) co_return;
  const std::string shownUrl = ContentAddresses::WithoutQuery(*url);
  const std::int64_t size = GetAssetBundleSize(bundleName);

  LogVerbose("Download asset bundle [START]: " + shownUrl);
  OnDownloadStarted().Raise(*url, size);
  ContentTransfer transfer(*url);
  while (!transfer.IsDone()) {
    // Checked in each frame, since the player may leave Wi-Fi during a transfer. An aborted
    // package is not put back in the queue.
    if (!MayDownload()) {
      transfer.Abort();
      Log::Warning("Network reachability became carrier data while downloading bundle: {}", shownUrl);
    }
    OnDownloadProgress().Raise(*url, transfer.Progress(), size);
    co_await NextFrame();
  }
  // Raised before the outcome is known. The last progress event can show less than 1, so this one
  // marks the end of the transfer.
  OnDownloadFinished().Raise(*url, size);

  std::string error = transfer.Error();
  if (error.empty()) co_await state.cache.Store(bundleName, hash, transfer.Body(), error);
  if (!error.empty()) {
    Log::Warning("Incomplete or failed download: {}\nResponse Code: {}\n Error Message: {}", shownUrl,
                 transfer.StatusCode(), error);
    state.addresses.Forget(bundleName);
    co_return;
  }
  SaveHashesOutsideRun();
  // Called directly, because the load queue's routine would wait for the mark that this download
  // still holds, while the download waited for it.
  co_await LoadAssetBundle(bundleName);
}

}  // namespace tarvo
