// The built-in resources, and the one place where an asset's name becomes the asset. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/package.h"

namespace tarvo {

/// A name is one of:
///  - "ui/parts/card": an asset of the current AssetScope's package, else a built-in resource;
///  - "rewards:chest": an asset of a loaded content package;
///  - "packages/rewards/chest": an asset of the build's own copy of that package, for developers and tests.
class Resources {
 public:
  static constexpr std::string_view FILE_NAME = "resources.pack";
  static constexpr std::string_view PACKAGES_FOLDER = "packages";

  /// Opens the built content in `folder`, replacing what was mounted. Throws AssetError when it is
  /// unreadable.
  static void Mount(const std::filesystem::path& folder);
  /// The two halves of that: reading the content, which any thread may do, and putting it to use.
  static Archive ReadContent(const std::filesystem::path& folder);
  static void Mount(const std::filesystem::path& folder, Archive content);

  /// Makes these entries the built-in resources.
  static void Mount(std::vector<AssetData> entries);

  /// Lets go of the built-in resources and unloads every content package.
  static void Unmount();

  /// The folder given to Mount; empty when there is none.
  static const std::filesystem::path& Folder();

  /// Every built-in resource.
  static const std::vector<AssetData>& Entries();

  /// Null when there is no such asset of this type, or (logged) when it or its package cannot be read.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view name) {
    return std::static_pointer_cast<T>(Load(name, AssetType::Of<T>()));
  }
  static std::shared_ptr<Asset> Load(std::string_view name, const AssetType& type);

  /// Like Load, but throws AssetError instead of answering null.
  template <class T>
  static std::shared_ptr<T> Require(std::string_view name) {
    return std::static_pointer_cast<T>(Require(name, AssetType::Of<T>()));
  }
  static std::shared_ptr<Asset> Require(std::string_view name, const AssetType& type);

  /// False, and logged, when the package that holds it cannot be read.
  template <class T>
  static bool Exists(std::string_view name) {
    return Exists(name, T::KIND);
  }
  static bool Exists(std::string_view name, std::string_view kind);

  /// The built-in resources of this type below `folder`: all sprites of a sheet, for example.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    return BuiltIn().LoadAll<T>(folder);
  }

  /// Frees every decoded asset that nobody holds; it is decoded again when it is next asked for.
  static void UnloadUnusedAssets();

 private:
  struct Location {
    std::shared_ptr<Package> Owner;
    const AssetData* Data = nullptr;
  };

  static Package& BuiltIn();
  static std::vector<std::shared_ptr<Package>> AllPackages();
  static Location Locate(std::string_view name, std::string_view kind);
  static std::shared_ptr<Package> LocalCopy(std::string_view name);
};

}  // namespace tarvo
