/*
 * Derives asset names from paths and tracks the current package, which each scope replaces and
 * puts back, so scopes must end in reverse order.
 */
#include "engine/assets/asset.h"

#include <utility>

namespace tarvo {
namespace {

Package* currentPackage = nullptr;

}  // namespace

std::string AssetData::Name() const {
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  return Path.substr(Path.rfind('/') + 1);
}

void AssetData::Describe(Fields& fields) {
  fields.Required("path", Path);
  fields.Required("kind", Kind);
  fields.Optional("extension", Extension);
  fields.Optional("meta", Meta);
  fields.Optional("source", Source);
}

AssetScope::AssetScope(std::shared_ptr<Package> package)
    : package(std::move(package)), outer(std::exchange(currentPackage, this->package.get())) {}

AssetScope::~AssetScope() {
  currentPackage = outer;
}

Package* AssetScope::Current() {
  return currentPackage;
}

}  // namespace tarvo
