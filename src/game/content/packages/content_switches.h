#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/fields.h"
#include "engine/render/texture.h"

namespace tarvo {

/// As stored in the settings.
enum class PlatformCode {
  MacEditor = 0,
  MacPlayer = 1,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  iOS = 8,
  Android = 11,
  XboxOne = 27,
  Desktop = 100,
};

/// How far the content tools shrink a texture for a tier.
enum class Reduction { NotSet = 0, Div1, Div2, Div4, Div8, Div16, Div32, Count };

struct AssetBundleItem {
  std::string path;
  bool enabled = true;

  void Describe(Fields& fields);
};

/// One package of the configured-packages file, which the content build writes.
struct AssetBundleToolSerializedModel {
  bool enabled = false;
  std::string bundleName;
  std::vector<AssetBundleItem> pathsToBundle;
  std::string tag;

  void Describe(Fields& fields);
};

/// The developer's side of `AssetBundleManager`: switches in the stored settings that change where content
/// comes from, and the file that says where the raw assets are.
class ContentSwitches {
 public:
  /// Assets come straight from the build's files, and no package is loaded.
  static bool UseRawAssets();
  static void SetUseRawAssets(bool value);
  /// Packages come from `LocalDownloadUrl` in place of the server.
  static bool SimulateLocalDownload();
  static void SetSimulateLocalDownload(bool value);
  static bool SimulatePlatform();
  static void SetSimulatePlatform(bool value);
  static PlatformCode SimulatedPlatform();
  static void SetSimulatedPlatform(PlatformCode value);

  /// The platform whose packages are fetched.
  static PlatformCode Platform();
  static std::string LocalDownloadUrl();

  static std::string GetConfiguredBundlePath(bool asResource);
  /// Empty, with an error in the log, when the file is missing or wrong.
  static const std::vector<AssetBundleToolSerializedModel>& LoadConfiguredBundlesFromFile();
  /// The package's first configured path that contains the name, in any case; empty when none does.
  static std::string GetAssetPathsFromAssetBundleAndAssetName(const std::string& assetBundleName,
                                                              const std::string& assetName);

  /// Per-tier choices of the content tools, by name, held here for them. The game reads neither.
  static const std::map<std::string, int>& LoadedTierReductions();
  static void SetLoadedTierReductions(std::map<std::string, int> reductions);
  static const std::map<std::string, Texture::Format>& LoadedTierTextureFormats();
  static void SetLoadedTierTextureFormats(std::map<std::string, Texture::Format> formats);

 protected:
  static std::vector<std::string> GetConfiguredAssetPaths(const std::string& assetBundleName);
};

}  // namespace tarvo
