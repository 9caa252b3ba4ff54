#pragma once

#include "engine/scene/references.h"

namespace tarvo {

/// How many instances of a template a pool makes in advance.
struct PoolObject {
  void Describe(Fields& fields) {
    fields.Required("template", Template);
    fields.Required("amount", amount);
  }

  Handle<Node> Template;
  int amount = 1;
};

}  // namespace tarvo
