/*
 * Resolves names to assets across the built-in package, the loaded content packages and local
 * copies that are read on demand. Load, Exists and Require all go through Locate, which picks the
 * owning package and the entry in it; the owner then does the decoding. The folder, the built-in
 * package and the local copies form one shared state, which Unmount replaces as a whole, so no
 * copy from an earlier folder survives a new Mount.
 */
#include "engine/assets/resources.h"

#include <map>

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/assets/asset_fallback.h"

namespace tarvo {
namespace {

struct Mounted {
  std::filesystem::path Folder;
  // Starts as an empty package instead of null, so lookups before the first Mount or after Unmount
  // need no check.
  std::shared_ptr<Package> BuiltIn = std::make_shared<Package>(Archive(), Package::Role::BuiltIn);
  std::map<std::string, std::shared_ptr<Package>> LocalCopies;
};

Mounted& Current() {
  // Never destroyed, like the list of loaded packages.
  static Mounted* mounted = std::make_unique<Mounted>().release();
  return *mounted;
}

Archive ReadArchive(const std::filesystem::path& path) {
  try {
    const auto bytes = ReadFile(path);
    if (!bytes) throw AssetError("cannot be read");
    return Archive::Read(*bytes);
  } catch (const AssetError& error) {
    throw AssetError(path.string() + ": " + error.what());
  }
}

}  // namespace

void Resources::Mount(const std::filesystem::path& folder) {
  // The content is read in full first, so a damaged file throws while the old content is still
  // mounted.
  Mount(folder, ReadContent(folder));
}

Archive Resources::ReadContent(const std::filesystem::path& folder) {
  return ReadArchive(folder / FILE_NAME);
}

void Resources::Mount(const std::filesystem::path& folder, Archive content) {
  auto builtIn = std::make_shared<Package>(std::move(content), Package::Role::BuiltIn);
  Unmount();
  Current().Folder = folder;
  Current().BuiltIn = std::move(builtIn);
}

void Resources::Mount(std::vector<AssetData> entries) {
  Unmount();
  Current().BuiltIn = std::make_shared<Package>(Archive{"", std::move(entries)}, Package::Role::BuiltIn);
}

void Resources::Unmount() {
  // AllPackages returns a list of its own, which keeps each package alive through the loop
  // whatever happens to the shared lists.
  for (const auto& package : AllPackages())
    package->Unload(true);
  Current() = {};
}

const std::filesystem::path& Resources::Folder() {
  return Current().Folder;
}

const std::vector<AssetData>& Resources::Entries() {
  return BuiltIn().Entries();
}

std::shared_ptr<Asset> Resources::Load(std::string_view name, const AssetType& type) {
  try {
    const auto [owner, data] = Locate(name, type.Kind);
    return data ? owner->DecodeOrLog(*data, type) : nullptr;
  } catch (const AssetError& error) {  // The local copy of a package that the name points into is damaged.
    Log::Error("{}", error.what());
    return nullptr;
  }
}

bool Resources::Exists(std::string_view name, std::string_view kind) {
  try {
    return Locate(name, kind).Data != nullptr;
  } catch (const AssetError& error) {
    Log::Error("{}", error.what());
    return false;
  }
}

std::shared_ptr<Asset> Resources::Require(std::string_view name, const AssetType& type) {
  const auto [owner, data] = Locate(name, type.Kind);
  // Without an owner the package itself was not found; with an owner but no data, the package is
  // there and lacks an asset of this name and type.
  if (!owner) throw AssetError(fmt::format("the package of \"{}\" is not loaded", name));
  if (!data) throw AssetError(fmt::format("there is no {} named \"{}\"", type.Kind, name));
  return owner->Decode(*data, type);
}

void Resources::UnloadUnusedAssets() {
  // Freeing one asset can leave those that it used without a holder.
  for (bool released = true; released;) {
    // Ends after a pass in which no package reports a release, so a chain of assets may take
    // several passes.
    released = false;
    for (const auto& package : AllPackages())
      released |= package->ReleaseUnused();
  }
}

Package& Resources::BuiltIn() {
  return *Current().BuiltIn;
}

std::vector<std::shared_ptr<Package>> Resources::AllPackages() {
  auto packages = Package::LoadedContent();
  for (const auto& [name, package] : Current().LocalCopies)
    packages.push_back(package);
  packages.push_back(Current().BuiltIn);
  return packages;
}

// Tries a colon first, then the "packages/" prefix, then a plain name. The first two forms name
// their package and do not fall back to another one.
Resources::Location Resources::Locate(std::string_view name, std::string_view kind) {
  const auto in = [kind](std::shared_ptr<Package> package, std::string_view asset) -> Location {
    return {package, package ? package->Find(asset, kind) : nullptr};
  };
  Package* scope = AssetScope::Current();

  if (const size_t colon = name.find(':'); colon != name.npos) {
    const std::string_view packageName = name.substr(0, colon);
    // References made from within a local copy lead to other local copies, so "rewards:chest"
    // means the build's own file there and the loaded package everywhere else.
    const bool local = scope && scope->role == Package::Role::LocalCopy;
    return in(local ? LocalCopy(packageName) : Package::FindLoaded(packageName), name.substr(colon + 1));
  }
  if (const std::string prefix = std::string(PACKAGES_FOLDER) + "/"; name.starts_with(prefix)) {
    name.remove_prefix(prefix.size());
    // In "packages/rewards/chest" the first slash after the prefix parts "rewards" from "chest";
    // further slashes belong to the asset's path.
    const size_t slash = name.find('/');
    return in(LocalCopy(name.substr(0, slash)), name.substr(slash + 1));
  }
  if (scope && scope->Contains(name, kind)) return in(scope->shared_from_this(), name);
  if (auto holder = AssetFallback::FindHolder(name, kind)) return in(std::move(holder), name);
  // The built-in package is returned as owner even when it lacks the asset, so a plain name never
  // yields a null Owner.
  return in(Current().BuiltIn, name);
}

std::shared_ptr<Package> Resources::LocalCopy(std::string_view name) {
  // "Rewards" becomes "rewards.v0". The comparison with the files below is exact, so a file with
  // capitals in its name is not found.
  const std::string fileName = ToLower(name) + std::string(Package::EXTENSION);
  auto& copies = Current().LocalCopies;
  if (const auto copy = copies.find(fileName); copy != copies.end()) return copy->second;

  // The name picks among the files that are there; it never becomes part of a path.
  std::error_code ignored;
  // With the error code, a folder that cannot be opened gives an empty loop and a null result
  // instead of an exception.
  for (const auto& file : std::filesystem::directory_iterator(Folder() / PACKAGES_FOLDER, ignored)) {
    if (file.path().filename() != fileName) continue;
    // The right side is evaluated before the map gains its entry, so when ReadArchive throws, no
    // null copy is remembered and the next request reads the file again.
    return copies[fileName] = std::make_shared<Package>(ReadArchive(file.path()), Package::Role::LocalCopy);
  }
  return nullptr;
}

std::shared_ptr<Asset> detail::RequireAsset(std::string_view name, const AssetType& type) {
  return ReportingAsJsonError([&] { return Resources::Require(name, type); });
}

}  // namespace tarvo
