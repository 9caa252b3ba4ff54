/*
 * Describes the manifest's fields and answers queries by package name, each through the same
 * linear search, which compares names exactly, case and suffix included.
 */
#include "engine/assets/package_manifest.h"

#include <algorithm>

#include "base/encoding.h"

namespace tarvo {

std::string PackageManifest::HashOf(std::string_view fileBytes) {
  // The cut is made on the raw digest, before the conversion to text, so these 16 bytes become 32
  // digits.
  constexpr std::size_t HASH_BYTES = 16;
  return ToHex(Sha256(fileBytes).substr(0, HASH_BYTES));
}

void PackageManifest::Entry::Describe(Fields& fields) {
  fields.Required("name", Name);
  fields.Required("hash", Hash);
  fields.Optional("dependencies", Dependencies);
}

void PackageManifest::Describe(Fields& fields) {
  fields.Required("packages", Packages);
}

std::vector<std::string> PackageManifest::GetAllNames() const {
  std::vector<std::string> names;
  for (const Entry& entry : Packages)
    names.push_back(entry.Name);
  return names;
}

std::string PackageManifest::GetHash(std::string_view package) const {
  const Entry* entry = Find(package);
  return entry ? entry->Hash : "";
}

std::vector<std::string> PackageManifest::GetAllDependencies(std::string_view package) const {
  const Entry* entry = Find(package);
  return entry ? entry->Dependencies : std::vector<std::string>();
}

const PackageManifest::Entry* PackageManifest::Find(std::string_view package) const {
  const auto entry = std::ranges::find(Packages, package, &Entry::Name);
  // The pointer leads into Packages and holds only until that list changes, so the callers copy
  // out what they return.
  return entry == Packages.end() ? nullptr : &*entry;
}

}  // namespace tarvo
