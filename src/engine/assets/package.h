// A loaded set of named, typed assets: one content package, or the built-in resources.
// It stays loaded until Unload is called, whoever holds it. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/archive.h"
#include "engine/assets/asset.h"

namespace tarvo {

/// An asset is named by its path or, in a content package, also by its bare file name; the extension is
/// optional and case is ignored. Each is decoded once and then shared.
class Package : public std::enable_shared_from_this<Package> {
 public:
  /// The suffix of a content package's file and of its name.
  static constexpr std::string_view EXTENSION = ".v0";

  /// Opens a content package, so that "package:name" references find it. See also PackageRequest.
  static std::shared_ptr<Package> FromEntries(std::string name, std::vector<AssetData> entries);

  /// The loaded content package of that name, with or without the suffix, or null.
  static std::shared_ptr<Package> FindLoaded(std::string_view name);

  /// A local copy is a content package read from the build's own folder, past the download cache.
  enum class Role { Content, LocalCopy, BuiltIn };
  Package(Archive archive, Role role);

  const std::string& Name() const { return archive.Name; }
  bool IsLoaded() const { return loaded; }

  bool Contains(std::string_view name) const;
  bool Contains(std::string_view name, std::string_view kind) const { return Find(name, kind) != nullptr; }

  /// Every asset's path with its extension.
  std::vector<std::string> GetAllAssetNames() const;
  const std::vector<AssetData>& Entries() const { return archive.Entries; }

  /// Null when there is no such asset of this type, after Unload, or (logged) when it cannot be decoded.
  template <class T>
  std::shared_ptr<T> Load(std::string_view name) {
    return std::static_pointer_cast<T>(Load(name, AssetType::Of<T>()));
  }
  std::shared_ptr<Asset> Load(std::string_view name, const AssetType& type);

  /// Every asset of this type below `folder`, in the order of their paths.
  template <class T>
  std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder = "") {
    std::vector<std::shared_ptr<T>> assets;
    for (auto& asset : LoadAll(folder, AssetType::Of<T>())) {
      assets.push_back(std::static_pointer_cast<T>(std::move(asset)));
    }
    return assets;
  }
  std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view folder, const AssetType& type);

  /// Ends loading from this package. Assets already loaded from it work on for as long as someone holds them;
  /// with `unloadAllLoadedObjects` they also report IsUnloaded.
  void Unload(bool unloadAllLoadedObjects);

 private:
  friend class Resources;

  struct Decoded {
    std::weak_ptr<Asset> Shared;
    std::shared_ptr<Asset> Kept;  // Spares decoding it again while the package is loaded.
    bool InProgress = false;
  };

  static std::vector<std::shared_ptr<Package>>& LoadedContent();

  const AssetData* Find(std::string_view name, std::string_view kind) const;
  std::shared_ptr<Asset> Decode(const AssetData& data, const AssetType& type);
  std::shared_ptr<Asset> DecodeOrLog(const AssetData& data, const AssetType& type);
  bool ReleaseUnused();

  Archive archive;
  Role role;
  std::unordered_map<std::string, std::vector<const AssetData*>> index;
  std::map<std::pair<const AssetData*, std::type_index>, Decoded> decoded;
  bool loaded = true;
};

}  // namespace tarvo
