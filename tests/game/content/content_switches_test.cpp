/*
 * Puts hand-written JSON in place of the AssetBundlesConfig resource and checks how asset paths
 * are looked up in it, by name or for a whole package. Mount comes first in each test, before
 * raw-asset mode is switched on and before any lookup.
 */
#include <gmock/gmock.h>

#include "engine/assets/resources.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The raw-asset mode's file of which paths make up which package.
class RawAssetConfig : public EngineTest {
 protected:
  RawAssetConfig() : EngineTest({.Content = true}) {}

  static void Mount(std::string config) {
    // Works on a copy of the mounted list, changes one entry and mounts the whole list again, so
    // other resources stay available. The config entry must already be in the list.
    std::vector<AssetData> entries = Resources::Entries();
    std::ranges::find(entries, "AssetBundlesConfig", &AssetData::Path)->Bytes = std::move(config);
    Resources::Mount(entries);
  }
};

TEST_F(RawAssetConfig, FindsAnAssetByAnyPartOfItsPathInAnyCase) {
  Mount(R"({"bundles": [
      {"bundleName": "ui", "pathsToBundle": [{"path": "Assets/Resources/Icons/moon.png"},
                                             {"path": "Assets/Resources/Icons/Star_Big.png"},
                                             {"path": "Assets/Resources/Icons/star.png"}]},
      {"bundleName": "ui", "pathsToBundle": [{"path": "Assets/Resources/Other/star.png"}]}]})");
  // The first path that matches wins: "Star" also fits star.png, but Star_Big.png is listed
  // earlier. Package names, unlike asset names, must match exactly, in case and without a version
  // suffix.
  const struct {
    const char *bundle, *asset, *expected;
  } cases[] = {
      {"ui", "Star", "Assets/Resources/Icons/Star_Big.png"},
      {"ui", "OON", "Assets/Resources/Icons/moon.png"},
      {"ui", "comet", ""},
      {"ui.v0", "star", ""},
      {"UI", "star", ""},
  };
  for (const auto& [bundle, asset, expected] : cases) {
    EXPECT_EQ(AssetBundleManager::GetAssetPathsFromAssetBundleAndAssetName(bundle, asset), expected)
        << bundle << " " << asset;
  }

  AssetBundleManager::SetUseRawAssets(true);
  // The first entry named "ui" counts and the second is ignored, hence 3 paths and not 4.
  EXPECT_EQ(AssetBundleManager::GetAllAssetPathsFromAssetBundle("ui").size(), 3u);
  EXPECT_THAT(AssetBundleManager::GetAllAssetPathsFromAssetBundle("ui.v0"), IsEmpty());
}

TEST_F(RawAssetConfig, ADamagedFileCountsAsEmpty) {
  Mount(R"({"bundles": [{"bundleName": "ui", "pathsToBundle": [)");
  AssetBundleManager::SetUseRawAssets(true);
  EXPECT_THAT(AssetBundleManager::GetAllAssetPathsFromAssetBundle("ui"), IsEmpty());
  EXPECT_EQ(AssetBundleManager::GetAssetPathsFromAssetBundleAndAssetName("ui", "star"), "");
  // Two lookups leave a single error, so the damaged text is reported once and not at each use.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Invalid config file format")));
}

}  // namespace
}  // namespace tarvo
