/*
 * Links the living fallbacks from the innermost outwards; each restores its predecessor, so they
 * must end in reverse order.
 */
#include "engine/assets/asset_fallback.h"

#include <utility>

#include "engine/assets/package.h"

namespace tarvo {
namespace {

const AssetFallback* innermost = nullptr;

}  // namespace

AssetFallback::AssetFallback(std::vector<std::shared_ptr<Package>> packages)
    : packages(std::move(packages)), scope(AssetScope::Current()), outer(std::exchange(innermost, this)) {}

AssetFallback::~AssetFallback() {
  innermost = outer;
}

std::shared_ptr<Package> AssetFallback::FindHolder(std::string_view name, std::string_view kind) {
  // Outer fallbacks are not consulted, even when the innermost was made under another package's
  // scope or lacks the asset.
  if (!innermost || innermost->scope != AssetScope::Current()) return nullptr;
  for (const auto& package : innermost->packages) {
    if (package->Contains(name, kind)) return package;
  }
  return nullptr;
}

}  // namespace tarvo
