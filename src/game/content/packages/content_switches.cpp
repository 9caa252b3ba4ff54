/*
 * Keeps the developer switches as integers in the stored settings, answers which platform's
 * content counts, and looks up raw asset paths in a JSON list of configured packages. The switches
 * are read from the settings on each call, so a change takes effect at the next one. The parsed
 * list and the per-tier maps are held by engine services instead, reached through two small
 * accessors. A path lookup goes from the package's name to its configured paths, and parses the
 * file if nothing has loaded it before.
 */
#include "game/content/packages/content_switches.h"

#include <algorithm>
#include <optional>

#include "base/log.h"
#include "base/strings.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/os/device.h"
#include "engine/os/stored_settings.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

constexpr const char* USE_RAW_ASSETS_KEY = "abm_useRawAssets";
constexpr const char* SIMULATE_LOCAL_DOWNLOAD_KEY = "abm_simulateLocalDownload";
constexpr const char* SIMULATE_PLATFORM_KEY = "abm_simulatePlatform";
constexpr const char* SIMULATED_PLATFORM_KEY = "abm_simulatedPlatform";

struct BundlesConfig {
  std::vector<AssetBundleToolSerializedModel> bundles;

  void Describe(Fields& fields) { fields.Optional("bundles", bundles); }
};

// Unset until the file is first read. From then on it holds a value even after a failed parse, so
// lookups do not try a broken file again.
std::optional<BundlesConfig>& LoadedSerializedFile() {
  return Engine::Service<std::optional<BundlesConfig>>();
}

struct TierSettings {
  std::map<std::string, int> loadedTierReductions;
  std::map<std::string, Texture::Format> loadedTierTextureFormats;
};

TierSettings& LoadedTierSettings() {
  return Engine::Service<TierSettings>();
}

// Whatever is neither desktop nor Android counts as iOS.
PlatformCode RunningPlatform() {
  const Platform platform = Device::Facts().Platform;
  if (platform == Platform::Desktop) return PlatformCode::Desktop;
  return platform == Platform::Android ? PlatformCode::Android : PlatformCode::iOS;
}

}  // namespace

void AssetBundleItem::Describe(Fields& fields) {
  fields.Optional("path", path);
  fields.Optional("enabled", enabled);
}

void AssetBundleToolSerializedModel::Describe(Fields& fields) {
  fields.Optional("enabled", enabled);
  fields.Optional("bundleName", bundleName);
  fields.Optional("pathsToBundle", pathsToBundle);
  fields.Optional("tag", tag);
}

bool ContentSwitches::UseRawAssets() {
  return StoredSettings::GetInt(USE_RAW_ASSETS_KEY) != 0;
}

// The bool is stored as 1 or 0, and the getter takes any number but 0 as on. The other two
// switches work alike.
void ContentSwitches::SetUseRawAssets(bool value) {
  StoredSettings::SetInt(USE_RAW_ASSETS_KEY, value);
}

bool ContentSwitches::SimulateLocalDownload() {
  return StoredSettings::GetInt(SIMULATE_LOCAL_DOWNLOAD_KEY) != 0;
}

void ContentSwitches::SetSimulateLocalDownload(bool value) {
  StoredSettings::SetInt(SIMULATE_LOCAL_DOWNLOAD_KEY, value);
}

bool ContentSwitches::SimulatePlatform() {
  return StoredSettings::GetInt(SIMULATE_PLATFORM_KEY) != 0;
}

void ContentSwitches::SetSimulatePlatform(bool value) {
  StoredSettings::SetInt(SIMULATE_PLATFORM_KEY, value);
}

PlatformCode ContentSwitches::SimulatedPlatform() {
  // Until a platform has been stored the running one is the default, so turning the simulation on
  // by itself changes nothing.
  return PlatformCode{StoredSettings::GetInt(SIMULATED_PLATFORM_KEY, static_cast<int>(RunningPlatform()))};
}

void ContentSwitches::SetSimulatedPlatform(PlatformCode value) {
  StoredSettings::SetInt(SIMULATED_PLATFORM_KEY, static_cast<int>(value));
}

// A stored simulated platform has no effect while its switch is off.
PlatformCode ContentSwitches::Platform() {
  return SimulatePlatform() ? SimulatedPlatform() : RunningPlatform();
}

std::string ContentSwitches::LocalDownloadUrl() {
  // Where absolute paths begin with a slash, this address makes `ContentTransfer` read from the
  // disk in place of sending a request.
  return std::filesystem::absolute(Resources::Folder() / "tiers/");
}

std::string ContentSwitches::GetConfiguredBundlePath(bool asResource) {
  return asResource ? "AssetBundlesConfig" : "/Resources/AssetBundlesConfig.json";
}

const std::vector<AssetBundleToolSerializedModel>& ContentSwitches::LoadConfiguredBundlesFromFile() {
  // Emplacing destroys the earlier list, so references into it from a former call no longer hold.
  // It also leaves an empty list in place should the parse below throw.
  BundlesConfig& config = LoadedSerializedFile().emplace();
  const auto file = Resources::Load<TextAsset>(GetConfiguredBundlePath(true));
  try {
    // The assignment comes after the whole text has been parsed and converted, so a failure leaves
    // no half-read list.
    config = FromJson<BundlesConfig>(Json::Parse(file ? file->Text : ""));
  } catch (const JsonError&) {
    Log::Error("Invalid config file format, maybe a corrupt json file. Loading empty configuration");
  }
  return config.bundles;
}

std::vector<std::string> ContentSwitches::GetConfiguredAssetPaths(const std::string& assetBundleName) {
  // Both branches yield a reference, so the list is not copied. A file that changes after the
  // first load is seen only once `LoadConfiguredBundlesFromFile` is called again.
  const auto& bundles =
      LoadedSerializedFile() ? LoadedSerializedFile()->bundles : LoadConfiguredBundlesFromFile();
  // The package's name must match exactly, case included, and the first of duplicates wins.
  const auto bundle =
      std::ranges::find(bundles, assetBundleName, &AssetBundleToolSerializedModel::bundleName);
  if (bundle == bundles.end()) return {};
  std::vector<std::string> paths;
  for (const AssetBundleItem& item : bundle->pathsToBundle) {
    paths.push_back(item.path);
  }
  return paths;
}

std::string ContentSwitches::GetAssetPathsFromAssetBundleAndAssetName(const std::string& assetBundleName,
                                                                      const std::string& assetName) {
  const std::vector<std::string> paths = GetConfiguredAssetPaths(assetBundleName);
  // Both sides are lowered before comparing, and the configured order decides between several
  // matches: with "Art/Hero_Icon.png" before "Art/Hero.png", the name "hero" gives the icon.
  const auto match = std::ranges::find_if(
      paths, [&](const std::string& path) { return ContainsText(ToLower(path), ToLower(assetName)); });
  return match == paths.end() ? "" : *match;
}

const std::map<std::string, int>& ContentSwitches::LoadedTierReductions() {
  return LoadedTierSettings().loadedTierReductions;
}

// Replaces the whole map, so a tier absent from the new one is gone.
void ContentSwitches::SetLoadedTierReductions(std::map<std::string, int> reductions) {
  LoadedTierSettings().loadedTierReductions = std::move(reductions);
}

const std::map<std::string, Texture::Format>& ContentSwitches::LoadedTierTextureFormats() {
  return LoadedTierSettings().loadedTierTextureFormats;
}

void ContentSwitches::SetLoadedTierTextureFormats(std::map<std::string, Texture::Format> formats) {
  LoadedTierSettings().loadedTierTextureFormats = std::move(formats);
}

}  // namespace tarvo
