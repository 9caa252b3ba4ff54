/*
 * Finds an archive's entries by name, ignoring case, and by kind, and decodes them on demand into
 * shared assets. Load and LoadAll reach Decode through DecodeOrLog, which turns an AssetError into
 * a log line and null. Decode keeps a slot for each pair of entry and class: its weak pointer lets
 * later loads find the same object, and its strong one keeps that object alive until ReleaseUnused
 * or Unload lets go.
 */
#include "engine/assets/package.h"

#include <algorithm>

#include "base/log.h"
#include "base/strings.h"

namespace tarvo {
namespace {

std::string_view WithoutSuffix(std::string_view name) {
  if (name.ends_with(Package::EXTENSION)) name.remove_suffix(Package::EXTENSION.size());
  return name;
}

}  // namespace

// Does not look for a loaded package of the same name; FindLoaded would go on returning the
// earlier one.
std::shared_ptr<Package> Package::FromEntries(std::string name, std::vector<AssetData> entries) {
  return LoadedContent().emplace_back(
      std::make_shared<Package>(Archive{std::move(name), std::move(entries)}, Role::Content));
}

std::shared_ptr<Package> Package::FindLoaded(std::string_view name) {
  for (const auto& package : LoadedContent()) {
    if (EqualsIgnoreCase(WithoutSuffix(package->Name()), WithoutSuffix(name))) return package;
  }
  return nullptr;
}

std::vector<std::shared_ptr<Package>>& Package::LoadedContent() {
  // Never destroyed: at exit the graphics context that some assets would free their objects in is gone.
  static auto* packages = std::make_unique<std::vector<std::shared_ptr<Package>>>().release();
  return *packages;
}

// The index points into archive.Entries, which must therefore not change afterwards.
// "ui/parts/Card" with ".json" is filed under "ui/parts/card" and "ui/parts/card.json", and in a
// content package also under "card" and "card.json". Built-in entries are found by whole path
// only.
Package::Package(Archive contents, Role role) : archive(std::move(contents)), role(role) {
  const auto add = [this](const std::string& name, const AssetData& entry) {
    index[ToLower(name)].push_back(&entry);
    index[ToLower(name + entry.Extension)].push_back(&entry);
  };
  for (const AssetData& entry : archive.Entries)
    add(entry.Path, entry);
  if (role == Role::BuiltIn) return;
  for (const AssetData& entry : archive.Entries)
    add(entry.Name(), entry);  // Last: a whole path goes first.
}

bool Package::Contains(std::string_view name) const {
  return index.contains(ToLower(name));
}

std::vector<std::string> Package::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const AssetData& entry : archive.Entries) {
    std::string name = entry.Path + entry.Extension;
    // Entries of different kinds can share a path and extension; such a name is listed once.
    if (std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
  }
  return names;
}

std::shared_ptr<Asset> Package::Load(std::string_view name, const AssetType& type) {
  const AssetData* data = loaded ? Find(name, type.Kind) : nullptr;
  return data ? DecodeOrLog(*data, type) : nullptr;
}

std::vector<std::shared_ptr<Asset>> Package::LoadAll(std::string_view folder, const AssetType& type) {
  // The added slash keeps the folder "ui" from matching "ui2/card". An empty folder gives an empty
  // prefix, which matches every path.
  const std::string prefix = ToLower(folder) + (folder.empty() || folder.ends_with('/') ? "" : "/");
  std::vector<std::shared_ptr<Asset>> assets;
  for (const AssetData& entry : archive.Entries) {
    if (!loaded || entry.Kind != type.Kind || !ToLower(entry.Path).starts_with(prefix)) continue;
    if (auto asset = DecodeOrLog(entry, type)) assets.push_back(std::move(asset));
  }
  return assets;
}

void Package::Unload(bool unloadAllLoadedObjects) {
  const auto self = shared_from_this();  // Its assets may be its last holders.
  loaded = false;
  std::erase(LoadedContent(), self);
  // Assets that someone else still holds live on, and are marked as unloaded only on request; the
  // rest are freed with Kept.
  for (auto& [key, slot] : decoded) {
    if (const auto asset = slot.Shared.lock(); asset && unloadAllLoadedObjects) asset->unloaded = true;
    slot.Kept.reset();
  }
}

const AssetData* Package::Find(std::string_view name, std::string_view kind) const {
  const auto named = index.find(ToLower(name));
  if (named == index.end()) return nullptr;
  // The first entry of the wanted kind wins, and since whole paths were indexed first, they come
  // before bare names.
  const auto entry = std::ranges::find(named->second, kind, &AssetData::Kind);
  return entry == named->second.end() ? nullptr : *entry;
}

std::shared_ptr<Asset> Package::Decode(const AssetData& data, const AssetType& type) {
  Decoded& slot = decoded[{&data, type.Class}];
  if (auto asset = slot.Shared.lock()) return asset;

  const std::string& origin = data.Source.empty() ? data.Path : data.Source;
  // Decoding may load further assets. If that leads back to this one, its slot is still in
  // progress, and the error stops an endless recursion.
  if (slot.InProgress) throw AssetError(origin + ": refers to itself");
  std::shared_ptr<Asset> asset;
  try {
    const AssetScope scope(shared_from_this());
    slot.InProgress = true;
    asset = type.Decode(data);
    slot.InProgress = false;
  } catch (const std::exception& error) {
    // Cleared on failure too, or a later attempt would be reported as a self-reference.
    slot.InProgress = false;
    // An error that already begins with this origin is not prefixed again. One from a nested asset
    // is, which gives a chain such as "a.json: b.json: too large".
    const bool named = std::string_view(error.what()).starts_with(origin);
    throw AssetError(named ? error.what() : origin + ": " + error.what());
  }
  if (!asset) throw AssetError(origin + ": cannot be decoded");

  asset->name = data.Name();
  asset->package = shared_from_this();
  slot.Shared = asset;
  // From here the package and the asset hold each other until Kept is reset. Unload does that
  // once, so nothing may be kept after it.
  if (loaded) slot.Kept = asset;
  return asset;
}

std::shared_ptr<Asset> Package::DecodeOrLog(const AssetData& data, const AssetType& type) {
  try {
    return Decode(data, type);
  } catch (const AssetError& error) {
    Log::Error("{}", error.what());
    return nullptr;
  }
}

bool Package::ReleaseUnused() {
  bool released = false;
  for (auto& [key, slot] : decoded) {
    // A count of 1 means that only this slot holds the asset; an empty slot counts 0 and is
    // skipped. Freeing an asset can leave one that was already passed unused, so after a true
    // result another call may release more.
    if (slot.Kept.use_count() != 1) continue;
    slot.Kept.reset();
    released = true;
  }
  return released;
}

}  // namespace tarvo
