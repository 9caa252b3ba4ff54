/*
 * Sorts the assets into built-in resources, packages and plain files, then lays out the content
 * folder in memory as a map from relative path to bytes. Write fills that map before it touches
 * the disk, and then writes what differs, removes strays from the subfolders that the map names,
 * and links the tiers. The packages must be packed before the manifest, which holds their hashes,
 * and the size list comes last because it looks up the finished files. The maps are ordered, so
 * the same assets give the same order of entries whatever order they were added in.
 */
#include "pack/content_writer.h"

#include <algorithm>
#include <ranges>

#include "base/files.h"
#include "base/strings.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "pack/parallel.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Each quality tier has a manifest of its own name. They all list the same packages.
constexpr const char* TIERS[] = {"defaultQuality", "low", "medium", "high"};
constexpr const char* TIERS_FOLDER = "tiers";
constexpr const char* ENABLED_BUNDLES_FILENAME = "EnabledBundles.json";
constexpr const char* BUNDLE_SIZES_FILENAME = "BundleSizes.json";
constexpr const char* RAW_ASSET_CONFIG = "AssetBundlesConfig";

std::string FileName(const std::string& package) {
  return package + std::string(Package::EXTENSION);
}

std::string InPackagesFolder(const std::string& name) {
  return fmt::format("{}/{}", Resources::PACKAGES_FOLDER, name);
}

Archive ToArchive(std::string name, const std::map<std::string, AssetData>& assets) {
  Archive archive{std::move(name)};
  for (const auto& [key, asset] : assets)
    archive.Entries.push_back(asset);
  return archive;
}

/// Adds the "package" of every string "package:name" in the document.
void CollectPrefixes(const Json& json, std::set<std::string>& prefixes) {
  if (json.IsString()) {
    // The first colon counts: "Vekt_01:body:left" adds "vekt_01". Ordinary text such as "Note:
    // empty" adds "note" as well, and DirectDependencies drops it later unless a package has that
    // name.
    const size_t colon = json.AsString().find(':');
    if (colon != std::string::npos) prefixes.insert(ToLower(json.AsString().substr(0, colon)));
  } else if (json.IsArray()) {
    for (const Json& item : json.AsArray())
      CollectPrefixes(item, prefixes);
  } else if (json.IsObject()) {
    for (const auto& [key, member] : json.AsObject())
      CollectPrefixes(member, prefixes);
  }
}

// Follows the dependencies of dependencies. The set of reached names also marks what has been
// visited, so a cycle ends: with a to b, b to c and c to a, the answer for a is the file names of
// b and c. Each name met must be a key of `direct`, or at() throws; DirectDependencies sees to
// that.
std::vector<std::string> AllDependencies(const std::string& package,
                                         const std::map<std::string, std::set<std::string>>& direct) {
  std::set<std::string> reached;
  for (std::vector<std::string> open = {package}; !open.empty();) {
    const std::string next = std::move(open.back());
    open.pop_back();
    if (reached.insert(next).second) open.insert(open.end(), direct.at(next).begin(), direct.at(next).end());
  }
  reached.erase(package);

  std::vector<std::string> names;
  std::ranges::transform(reached, std::back_inserter(names), FileName);
  return names;
}

void WriteIfChanged(const fs::path& path, const std::string& bytes) {
  // A missing file compares unequal even to empty bytes, so an empty file is still created. A file
  // with the same bytes is left untouched.
  if (ReadFile(path) != bytes) WriteFileAtomically(path, bytes, {.Durable = false});
}

/// Only in the folders that the tool fills, so that a mistyped output folder loses nothing else.
void RemoveStaleFiles(const fs::path& folder, const std::map<std::string, std::string>& files) {
  std::set<fs::path> subfolders;
  for (const auto& [name, bytes] : files)
    subfolders.insert(fs::path(name).parent_path());
  // A name without a folder has an empty parent path. Without this line the top of the output
  // folder would be searched too, and unrelated files there would be removed.
  subfolders.erase("");

  // Collected first and removed afterwards, because the standard leaves open what a directory
  // iterator does about entries that vanish while it runs.
  std::vector<fs::path> stale;
  for (const fs::path& subfolder : subfolders) {
    for (const auto& entry : fs::directory_iterator(folder / subfolder)) {
      // The keys of `files` use '/', so the path is compared in its generic form.
      const bool wanted = files.contains((subfolder / entry.path().filename()).generic_string());
      if (entry.is_regular_file() && !wanted) stale.push_back(entry.path());
    }
  }
  for (const fs::path& path : stale)
    fs::remove(path);
}

/// Lets the content folder stand in for the content network, which has a folder for each tier.
void LinkTiers(const fs::path& folder) {
  fs::create_directories(folder / TIERS_FOLDER);
  for (const char* tier : TIERS) {
    // The target is relative to the link's own folder, hence the "..", and the links still hold
    // when the content folder is moved as a whole. The test asks about the link itself, so one
    // whose target is missing counts as present and is not created twice.
    const fs::path link = folder / TIERS_FOLDER / tier;
    if (!fs::is_symlink(link))
      fs::create_directory_symlink(fs::path("..") / Resources::PACKAGES_FOLDER, link);
  }
}

}  // namespace

std::optional<std::string> ContentWriter::Add(PackedAsset asset) {
  const AssetData& data = asset.Data;
  // The kind decides first: a plain file goes with the plain files even when it has a package. The
  // package's map is created by its first asset.
  Assets& assets = data.Kind == PackedAsset::PLAIN_FILE ? plainFiles
                   : asset.Package.empty()              ? builtIn
                                                        : packages[asset.Package];
  // Texts are told apart by extension too, as the two stages of a shader are.
  const std::string extension = data.Kind == TextAsset::KIND ? data.Extension : "";
  // The key is in lower case, so "UI/Icon" and "ui/icon" of one kind clash. For kinds other than
  // text the extension is left out, so "logo" from a .png and "logo" from a .jpg clash too. On a
  // clash the earlier asset stays and the message names both sources.
  const auto [slot, added] = assets.try_emplace(ToLower(data.Path + extension) + " " + data.Kind, data);
  if (added) return std::nullopt;
  return fmt::format("{}: the {} \"{}\" is also made by {}", data.Source, data.Kind, data.Path,
                     slot->second.Source);
}

void ContentWriter::Write(const fs::path& folder, unsigned jobs) const {
  Files files;
  files[std::string(Resources::FILE_NAME)] = BuiltInResources().Write(Archive::Compression::None);
  for (const auto& [key, file] : plainFiles)
    files[file.Path + file.Extension] = file.Bytes;
  AddPackages(files, jobs);

  for (const auto& [name, bytes] : files)
    WriteIfChanged(folder / name, bytes);
  RemoveStaleFiles(folder, files);
  LinkTiers(folder);
}

void ContentWriter::Dump(const fs::path& folder) const {
  const auto dump = [](const fs::path& to, const Assets& assets) {
    for (const auto& [key, asset] : assets) {
      // The kind is part of the file name, so assets that share a path stay apart: path "a/b",
      // kind "font" and extension ".json" give "a/b.font.json".
      WriteIfChanged(to / (asset.Path + "." + asset.Kind + asset.Extension), asset.Bytes);
    }
  };
  dump(folder, builtIn);
  for (const auto& [name, assets] : packages)
    dump(folder / InPackagesFolder(name), assets);
}

Archive ContentWriter::BuiltInResources() const {
  Archive archive = ToArchive("", builtIn);
  archive.Entries.push_back({RAW_ASSET_CONFIG, std::string(TextAsset::KIND), ".json", RawAssetConfig()});
  return archive;
}

// Raw-asset mode takes the first path that contains an asset's name, so the shortest names go first.
std::string ContentWriter::RawAssetConfig() const {
  Json bundles = Json::Array();
  for (const auto& [name, assets] : packages) {
    // The pairs sort by name length and then by path: "gem" with 3 characters comes before
    // "gem_big" with 7, whose path also contains "gem". Being a set, it lists a path once even
    // when assets of two kinds share it.
    std::set<std::pair<size_t, std::string>> paths;
    for (const auto& [key, asset] : assets)
      paths.emplace(asset.Name().size(), asset.Path + asset.Extension);

    Json items = Json::Array();
    for (const auto& [length, path] : paths) {
      items.Push(Json::Object({{"path", "Assets/Resources/" + InPackagesFolder(name + "/" + path)}}));
    }
    bundles.Push(Json::Object({{"enabled", true}, {"bundleName", name}, {"pathsToBundle", items}}));
  }
  return Json::Object({{"bundles", bundles}}).Dump();
}

void ContentWriter::AddPackages(Files& files, unsigned jobs) const {
  const auto keys = std::views::keys(packages);
  const std::vector<std::string> names(keys.begin(), keys.end());
  // Sized before the threads start, so each index fills a string of its own and no lock is needed.
  // The packages are read with at(), since operator[] could insert.
  std::vector<std::string> bytes(names.size());
  ParallelFor(names.size(), jobs, [&](size_t i) {
    bytes[i] = ToArchive(FileName(names[i]), packages.at(names[i])).Write(Archive::Compression::Deflate);
  });

  const auto direct = DirectDependencies();
  PackageManifest manifest;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string name = FileName(names[i]);
    // The hash has to be taken before the next statement moves the bytes away.
    manifest.Packages.push_back({name, PackageManifest::HashOf(bytes[i]), AllDependencies(names[i], direct)});
    files[InPackagesFolder(name)] = std::move(bytes[i]);
  }

  const AssetData manifestAsset{std::string(PackageManifest::ASSET_NAME), std::string(PackageManifest::KIND),
                                ".json", ToJson(manifest).Dump()};
  // The tier archives differ in their name and hold the same manifest.
  for (const char* tier : TIERS) {
    files[InPackagesFolder(tier)] = Archive{tier, {manifestAsset}}.Write(Archive::Compression::Deflate);
  }
  WriteEnabledBundles(files, manifest.GetAllNames());
  WriteAssetBundleSizes(files, manifest);
}

// An empty file means that no list is given, and the game then takes every package of the manifest.
void ContentWriter::WriteEnabledBundles(Files& files, const std::vector<std::string>& enabledBundles) {
  files[InPackagesFolder(ENABLED_BUNDLES_FILENAME)] =
      enabledBundles.empty() ? "" : ToJson(enabledBundles).Dump();
}

// The sizes of those packages of the manifest that have been written; no file when there are none.
void ContentWriter::WriteAssetBundleSizes(Files& files, const PackageManifest& manifest) {
  Json sizes = Json::Object();
  bool any = false;
  for (const std::string& name : manifest.GetAllNames()) {
    const auto file = files.find(InPackagesFolder(name));
    if (file == files.end()) continue;
    sizes.Set(name, file->second.size());
    any = true;
  }
  if (any) files[InPackagesFolder(BUNDLE_SIZES_FILENAME)] = sizes.Dump();
}

std::map<std::string, std::set<std::string>> ContentWriter::DirectDependencies() const {
  std::map<std::string, std::set<std::string>> direct;
  for (const auto& [name, assets] : packages) {
    // This creates an entry even for a package that names no other, which AllDependencies needs
    // for its lookups.
    std::set<std::string>& named = direct[name];
    for (const auto& [key, asset] : assets) {
      // Text that does not parse is replaced by a default Json, so it does not end the build here.
      if (asset.Extension == ".json") CollectPrefixes(Json::TryParse(asset.Bytes).value_or(Json()), named);
    }
    // Keeps the prefixes that are packages. They are in lower case by now, so a package is matched
    // by a lower-case name. A package may still list itself; AllDependencies takes that out.
    std::erase_if(named, [this](const std::string& prefix) { return !packages.contains(prefix); });
  }
  return direct;
}

}  // namespace tarvo
