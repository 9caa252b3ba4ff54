#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/package.h"
#include "game/content/packages/content_switches.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// Null on failure.
template <class T>
using LoadAssetResultCallback = std::function<void(std::shared_ptr<T>)>;
/// Nothing on success.
using LoadOperationResultCallback = std::function<void(std::optional<std::string> errorMessage)>;
using LoadCountCallback = std::function<void(int count, std::int64_t totalBytes)>;

/// The one gate to downloadable content: it fetches packages into the file cache, loads them with their
/// dependencies, loads their assets and unloads them. Package names may be given with or without the suffix.
///
/// Every callback comes exactly once: usually in a later frame, but inside the call when the request is
/// hopeless or raw assets are in use. Bind it with `WhileAlive`, or pass an `Answer`. Main thread only.
class AssetBundleManager : public LazySingleton<AssetBundleManager>, public ContentSwitches {
 public:
  using PackageCallback = LoadAssetResultCallback<Package>;
  using Names = std::vector<std::string>;

  static constexpr int MAX_CONCURRENT_DOWNLOADS = 2;
  static constexpr std::string_view ASSET_BUNDLE_EXTENSION = Package::EXTENSION;

  /// The package's address and its size; the second is raised whether or not the download succeeded.
  static Event<const std::string&, std::int64_t>& OnDownloadStarted();
  static Event<const std::string&, std::int64_t>& OnDownloadFinished();
  /// Every frame of a download, with the fraction received.
  static Event<const std::string&, float, std::int64_t>& OnDownloadProgress();
  /// The package's name and 0, around each load from the cache.
  static Event<const std::string&, std::int64_t>& OnLoadStarted();
  static Event<const std::string&, std::int64_t>& OnLoadFinished();
  /// Once when downloads are held back on carrier data, with their number.
  static Event<int>& OnDownloadQueuePaused();

  static bool AllowDownloadOnCarrierData();
  static void SetAllowDownloadOnCarrierData(bool allow);
  static bool IsDownloadingOnCarrierData();

  // Loading

  /// Loads the manifest if need be, and then these packages; with no names, all that are enabled. The given
  /// names are given their suffix in place.
  static void LoadOrDownloadAllAssetBundlesAsync(Names& specificAssetBundles,
                                                 LoadOperationResultCallback callback,
                                                 LoadCountCallback countCallback = {});
  static void LoadOrDownloadAllAssetBundlesAsync(Names&& specificAssetBundles,
                                                 LoadOperationResultCallback callback,
                                                 LoadCountCallback countCallback = {}) {
    LoadOrDownloadAllAssetBundlesAsync(specificAssetBundles, std::move(callback), std::move(countCallback));
  }
  /// Answers once the package's dependencies are loaded too, or have failed.
  static void LoadOrDownloadAssetBundleAsync(const std::string& bundleName, PackageCallback callback);

  template <class T>
  static void LoadAssetFromBundleAsync(const std::string& bundleName, const std::string& assetName,
                                       LoadAssetResultCallback<T> callback) {
    LoadAssetAsync(bundleName, assetName, AssetType::Of<T>(),
                   [callback = std::move(callback)](const std::shared_ptr<Asset>& asset) {
                     if (callback) callback(std::static_pointer_cast<T>(asset));
                   });
  }

  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAllAssetsFromBundle(Package& bundle) {
    return bundle.LoadAll<T>();
  }

  /// Replaces the manifest, and reads the list of enabled packages and their sizes with it.
  static void LoadManifest(LoadOperationResultCallback callback);

  // Unloading

  /// Dependencies go too only when both flags are set.
  static void UnloadAssetBundle(const std::string& bundleName, bool unloadAllLoadedObjects,
                                bool collectDependencies);
  /// Spares the kept packages and those of the character loader's cached models.
  static void UnloadAllAssetBundles();
  /// Unloads every package, kept or not, one in each frame.
  static Routine UnloadAllAssetBundlesCoroutine();
  static void AddBundleToKeepLoaded(const std::string& bundleName);
  /// The packages that the character loader's cached models need. The loader sits above the packages, in the
  /// battle's folder, and fills this in.
  static inline std::set<std::string> (*CachedCharacterBundles)() = nullptr;

  // Questions

  static std::string GetAssetBundleNameWithExtension(std::string bundleName);
  static std::shared_ptr<Package> GetLoadedAssetBundle(const std::string& bundleName);
  static bool IsAssetBundleLoaded(const std::string& bundleName) {
    return !!GetLoadedAssetBundle(bundleName);
  }
  static bool IsAssetBundleLoading(const std::string& bundleName);
  /// Whether the manifest lists it.
  static bool IsAssetBundleValid(const std::string& bundleName);
  static Names GetAllAssetBundleNames();
  /// Adds the package and all it depends on that `result` does not hold yet, each once and in the order in
  /// which they are asked for: the package, then each dependency followed by its own.
  static void CollectDependencyBundles(const std::string& bundleName, Names& result);
  static std::int64_t GetAssetBundleSize(const std::string& bundleName);
  /// The bytes of those packages that are not in the cache yet.
  static std::int64_t GetTotalDownloadSize(const Names& assetBundles);
  /// With their extensions. Outside raw-asset mode the package must be loaded.
  static Names GetAllAssetPathsFromAssetBundle(const std::string& assetBundleName);

 private:
  struct State;

  struct LoadBundleQueueData {
    std::string BundleName;
    std::string Hash;
    PackageCallback Callback;
  };

  struct LoadAssetQueueData {
    std::shared_ptr<Package> Bundle;
    std::string AssetName;
    AssetType ResultType;
    LoadAssetResultCallback<Asset> Callback;
  };

  static State& Shared();

  // The queues: asset_bundle_manager.cpp
  void Update() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override { OnAppPause(true); }
  static bool MayDownload();
  static bool IsCached(const std::string& bundleName);
  void ScheduleDownloads();
  void EnqueueBundle(const std::string& bundleName, PackageCallback callback);
  Routine LoadAllCoroutine(Names names, LoadOperationResultCallback callback,
                           LoadCountCallback countCallback);
  void SaveHashesOutsideRun() const;

  // Downloads: asset_bundle_manager_downloads.cpp
  Routine LoadManifestCoroutine(LoadOperationResultCallback callback);
  static Routine LoadAndWaitForManifest();
  Routine DownloadAssetBundleCoroutine(LoadBundleQueueData request);
  Routine DownloadAssetBundle(std::string bundleName, std::string hash);

  // Loads: asset_bundle_manager_loads.cpp
  Routine LoadAssetBundleCoroutine(LoadBundleQueueData request);
  Routine LoadAssetBundle(std::string bundleName);
  Routine LoadDependencyBundles(std::shared_ptr<Package> bundle, std::string bundleName,
                                PackageCallback callback);
  static Names MissingDependencies(const std::string& bundleName);
  static void LoadAssetAsync(const std::string& bundleName, const std::string& assetName,
                             const AssetType& type, LoadAssetResultCallback<Asset> callback);
  static Routine LoadAssetFromBundleCoroutine(LoadAssetQueueData request);

  bool pauseDownloadQueue = false;
  int concurrentDownloads = 0;
  std::deque<LoadBundleQueueData> downloadBundleQueue;
  std::deque<LoadBundleQueueData> loadBundleQueue;
  std::deque<LoadAssetQueueData> loadAssetQueue;
  bool loadingAllAssetBundles = false;
};

}  // namespace tarvo
