/*
 * Links a profile's package cache to the built packages and records their hashes beside them. For
 * a test without a boot, it then switches the bundle manager to simulated downloads and runs
 * frames until the manifest load answers.
 */
#include "support/local_packages.h"

#include "base/files.h"
#include "engine/assets/package_manifest.h"
#include "engine/assets/resources.h"
#include "engine/os/device.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/packages/package_cache.h"
#include "support/game_driver.h"

namespace tarvo {

void FillPackageCache(const std::filesystem::path& profile) {
  const std::filesystem::path built = Engine::DefaultContentFolder() / Resources::PACKAGES_FOLDER;
  // The manifest is the first entry of this archive, so an unreadable file or an empty archive
  // throws here, before the profile is touched.
  const Archive archive = Archive::Read(ReadFile(built / "defaultQuality").value());
  const auto manifest = FromJson<PackageManifest>(Json::Parse(archive.Entries.at(0).Bytes));

  create_directories(profile);
  Json hashes = Json::Object();
  for (const PackageManifest::Entry& package : manifest.Packages) {
    // The game replaces a cached file and never writes into one, so a link is safe.
    remove(profile / package.Name);
    // Creating a link fails where the name is taken, hence the removal first, which accepts a
    // missing file.
    create_symlink(built / package.Name, profile / package.Name);
    hashes.Set(package.Name, package.Hash);
  }
  // Written last, so a failed link leaves no new hashes behind.
  WriteFileAtomically(profile / PackageCache::CACHED_HASHES_FILE_NAME, hashes.Dump(), {.Durable = false});
}

void UseLocalPackages(GameDriver& game) {
  FillPackageCache(Device::DataFolder());
  AssetBundleManager::SetSimulateLocalDownload(true);
  const Answer<std::optional<std::string>> done;
  AssetBundleManager::LoadOrDownloadAllAssetBundlesAsync({"localization"}, done);
  game.WaitUntil([&done] { return done.HasArrived(); }, "the manifest");
  if (const auto error = done.await_resume()) throw std::runtime_error(*error);
}

}  // namespace tarvo
