// The built content packages without the wait for their download. Link `tarvo::test-packages`; the test
// program NEEDS `content`.
#pragma once

#include <filesystem>

namespace tarvo {

class GameDriver;

/// Makes a profile's cache hold every package, so that a game started on it downloads only the manifest.
void FillPackageCache(const std::filesystem::path& profile);

/// For a test with content and no boot: from now on `AssetBundleManager` loads any package, with no server.
void UseLocalPackages(GameDriver& game);

}  // namespace tarvo
