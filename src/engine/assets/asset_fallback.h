#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace tarvo {

class Package;

/// While it lives, a name that the current AssetScope's package lacks is looked for in further packages
/// before the built-in resources: a template that uses a part of another package needs that part's assets.
class AssetFallback {
 public:
  explicit AssetFallback(std::vector<std::shared_ptr<Package>> packages);
  AssetFallback(const AssetFallback&) = delete;
  AssetFallback& operator=(const AssetFallback&) = delete;
  ~AssetFallback();

  /// The first of the innermost fallback's packages that holds the asset. Null within another package's
  /// scope.
  static std::shared_ptr<Package> FindHolder(std::string_view name, std::string_view kind);

 private:
  std::vector<std::shared_ptr<Package>> packages;
  const Package* scope;
  const AssetFallback* outer;
};

}  // namespace tarvo
