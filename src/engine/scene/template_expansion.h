#pragma once

#include <memory>
#include <vector>

#include "base/json.h"

namespace tarvo {

class Package;

struct ExpandedTemplate {
  Json Description;
  /// The content packages that used templates came from, whose assets the description may now name.
  std::vector<std::shared_ptr<Package>> UsedPackages;
};

/// A node's description with every `use`, `style` and `overrides` in it and below it worked in, so that it
/// stands alone. Throws `JsonError`, whose message starts with the path of the node.
ExpandedTemplate ExpandTemplate(const Json& node);

}  // namespace tarvo
