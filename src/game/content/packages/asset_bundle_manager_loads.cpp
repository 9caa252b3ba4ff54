/*
 * Loads packages from their cached files, takes assets out of them and unloads them. An asset
 * request is queued at once if its package and all dependencies are loaded, and otherwise goes
 * through a package request first. The steps share the table of loaded packages: loads fill it,
 * unloading empties it, and lookups pass over an entry whose package is no longer loaded. The set
 * of packages in operation keeps two routines from loading the same one.
 */
#include <algorithm>

#include "engine/assets/package_request.h"
#include "engine/assets/resources.h"
#include "game/content/packages/asset_bundle_manager_state.h"
#include "game/content/packages/embedded_sprite_asset.h"
#include "game/content/resource_constants.h"

namespace tarvo {
namespace {

// A sprite may be packed inside a wrapper asset, so a sprite request that finds nothing tries the
// wrapper next. Other types get the first result, null included.
std::shared_ptr<Asset> LoadOrUnwrap(const AssetType& type,
                                    const std::function<std::shared_ptr<Asset>(const AssetType&)>& load) {
  std::shared_ptr<Asset> asset = load(type);
  if (asset || type != AssetType::Of<Sprite>()) return asset;
  const auto wrapper =
      std::static_pointer_cast<EmbeddedSpriteAsset>(load(AssetType::Of<EmbeddedSpriteAsset>()));
  return wrapper ? wrapper->Sprite() : nullptr;
}

std::shared_ptr<Asset> LoadRawAsset(const std::string& configuredPath, const AssetType& type) {
  const std::string_view folder = ResourceConstants::RESOURCES_FOLDER;
  // The last occurrence counts. If the folder were `R/`, then `a/R/b/R/icons/gem.png` would give
  // `icons/gem`.
  const std::size_t start = configuredPath.rfind(folder);
  if (start == std::string::npos) return nullptr;
  const std::string name =
      std::filesystem::path(configuredPath.substr(start + folder.size())).replace_extension();
  return LoadOrUnwrap(type, [&](const AssetType& wanted) { return Resources::Load(name, wanted); });
}

}  // namespace

std::shared_ptr<Package> AssetBundleManager::GetLoadedAssetBundle(const std::string& bundleName) {
  const auto& loaded = Shared().loadedAssetBundles;
  const auto bundle = loaded.find(GetAssetBundleNameWithExtension(bundleName));
  // An entry can outlast its package when something other than `UnloadAssetBundle` unloaded it; it
  // then counts as absent, and a new load replaces it.
  return bundle != loaded.end() && bundle->second->IsLoaded() ? bundle->second : nullptr;
}

bool AssetBundleManager::IsAssetBundleLoading(const std::string& bundleName) {
  return Shared().bundlesInLoadOperation.contains(GetAssetBundleNameWithExtension(bundleName));
}

AssetBundleManager::Names AssetBundleManager::GetAllAssetPathsFromAssetBundle(
    const std::string& assetBundleName) {
  if (UseRawAssets()) return GetConfiguredAssetPaths(assetBundleName);
  const auto bundle = GetLoadedAssetBundle(assetBundleName);
  return bundle ? bundle->GetAllAssetNames() : Names();
}

Routine AssetBundleManager::LoadAssetBundleCoroutine(LoadBundleQueueData request) {
  const std::string& name = request.BundleName;
  // Downloads use the same marks, so a load also waits for a download of its package.
  co_await While([&] { return IsAssetBundleLoading(name); });
  if (!IsAssetBundleLoaded(name)) {
    Shared().bundlesInLoadOperation.insert(name);
    const RoutineHandle load = StartRoutine(LoadAssetBundle(name));
    co_await load;
    Shared().bundlesInLoadOperation.erase(name);
  }
  request.Callback(GetLoadedAssetBundle(name));
}

Routine AssetBundleManager::LoadAssetBundle(std::string bundleName) {
  LogVerbose("Load asset bundle [START]: " + bundleName);
  auto request = PackageRequest::FromFile(PackageCache::GetCachePath(bundleName).value_or(""));
  OnLoadStarted().Raise(bundleName, 0);
  co_await Until([&] { return request.IsDone(); });
  OnLoadFinished().Raise(bundleName, 0);
  if (request.Result()) {
    Shared().loadedAssetBundles[bundleName] = request.Result();
  } else {
    Shared().cache.ClearCachedHash(bundleName);  // So that the next request downloads it again.
    SaveHashesOutsideRun();
  }
}

void AssetBundleManager::CollectDependencyBundles(const std::string& bundleName, Names& result) {
  const std::string name = GetAssetBundleNameWithExtension(bundleName);
  // A name is added before its dependencies are visited, which ends cycles: if A needs B and B
  // needs A, the result is A, B, and the second visit to A returns here.
  if (UseRawAssets() || std::ranges::find(result, name) != result.end()) return;
  result.push_back(name);
  if (!Shared().manifest) return;
  for (const std::string& dependency : Shared().manifest->GetAllDependencies(name)) {
    CollectDependencyBundles(dependency, result);
  }
}

// The package itself is in the answer if it is not loaded. Outside raw-asset mode, an empty answer
// therefore means that the package and its known dependencies are all ready.
AssetBundleManager::Names AssetBundleManager::MissingDependencies(const std::string& bundleName) {
  Names needed;
  CollectDependencyBundles(bundleName, needed);
  std::erase_if(needed, IsAssetBundleLoaded);
  return needed;
}

/// Asks for each dependency alone: the set is complete already, and packages may depend on each other.
Routine AssetBundleManager::LoadDependencyBundles(std::shared_ptr<Package> bundle, std::string bundleName,
                                                  PackageCallback callback) {
  std::vector<Answer<std::shared_ptr<Package>>> answers;
  for (const std::string& dependency : MissingDependencies(bundleName)) {
    // All are asked for before any is awaited, so they load side by side and the wait is about as
    // long as the slowest.
    EnqueueBundle(dependency, answers.emplace_back());
  }
  for (const auto& answer : answers) {
    co_await answer;
  }
  // Failed dependencies are not reported: the caller gets its package all the same.
  callback(bundle);
}

void AssetBundleManager::LoadAssetAsync(const std::string& bundleName, const std::string& assetName,
                                        const AssetType& type, LoadAssetResultCallback<Asset> callback) {
  if (bundleName.empty() || assetName.empty() || !instance()) return callback(nullptr);
  if (UseRawAssets()) {
    return callback(LoadRawAsset(GetAssetPathsFromAssetBundleAndAssetName(bundleName, assetName), type));
  }
  const auto enqueue = [assetName, type, callback](std::shared_ptr<Package> bundle) {
    if (!bundle) return callback(nullptr);
    instance()->loadAssetQueue.push_back({std::move(bundle), assetName, type, callback});
  };
  // Looks at the dependencies too, not just the package. While one stays missing, each asset
  // request asks for it again.
  if (MissingDependencies(bundleName).empty()) {
    enqueue(GetLoadedAssetBundle(bundleName));
  } else {
    LoadOrDownloadAssetBundleAsync(bundleName, enqueue);
  }
}

/// It never waits, but as a routine it keeps a failing callback from the rest of the queue.
Routine AssetBundleManager::LoadAssetFromBundleCoroutine(LoadAssetQueueData request) {
  // The shared pointer keeps the package object alive, but not loaded.
  if (request.Bundle->IsLoaded()) {
    const auto load = [&](const AssetType& type) { return request.Bundle->Load(request.AssetName, type); };
    request.Callback(LoadOrUnwrap(request.ResultType, load));
  } else {
    // A scene load took the package while the request was queued.
    LoadAssetAsync(request.Bundle->Name(), request.AssetName, request.ResultType, request.Callback);
  }
  co_return;
}

// Protects against `UnloadAllAssetBundles` alone, and protects just this package: dependencies
// that must stay have to be kept by name too.
void AssetBundleManager::AddBundleToKeepLoaded(const std::string& bundleName) {
  Shared().bundlesToKeepLoaded.insert(GetAssetBundleNameWithExtension(bundleName));
}

void AssetBundleManager::UnloadAssetBundle(const std::string& bundleName, bool unloadAllLoadedObjects,
                                           bool collectDependencies) {
  Names names;
  // Dependencies go even if another loaded package uses them, so set both flags just when none
  // does.
  if (unloadAllLoadedObjects && collectDependencies) CollectDependencyBundles(bundleName, names);
  if (names.empty()) names.push_back(GetAssetBundleNameWithExtension(bundleName));
  for (const std::string& name : names) {
    const auto entry = Shared().loadedAssetBundles.extract(name);
    if (entry) entry.mapped()->Unload(unloadAllLoadedObjects);
  }
}

void AssetBundleManager::UnloadAllAssetBundles() {
  std::set<std::string> kept = CachedCharacterBundles ? CachedCharacterBundles() : std::set<std::string>();
  kept.insert(Shared().bundlesToKeepLoaded.begin(), Shared().bundlesToKeepLoaded.end());
  // A copy, because unloading erases entries from the table that the loop would be walking.
  const auto loaded = Shared().loadedAssetBundles;
  for (const auto& [name, bundle] : loaded) {
    if (!kept.contains(name)) UnloadAssetBundle(name, true, false);
  }
}

Routine AssetBundleManager::UnloadAllAssetBundlesCoroutine() {
  // The copy fixes the names at the start, so a package first loaded under another name in the
  // meantime stays. Three packages take four waits, one before each and one after the last.
  const auto loaded = Shared().loadedAssetBundles;
  for (const auto& [name, bundle] : loaded) {
    co_await NextFrame();
    UnloadAssetBundle(name, true, false);
  }
  co_await NextFrame();
}

}  // namespace tarvo
