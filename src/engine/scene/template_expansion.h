#pragma once

#include "base/json.h"

namespace tarvo {

/// A node's description with every `use`, `style` and `overrides` in it and below it worked in, so that it
/// stands alone. Throws `JsonError`, whose message starts with the path of the node.
Json ExpandTemplate(const Json& node);

}  // namespace tarvo
