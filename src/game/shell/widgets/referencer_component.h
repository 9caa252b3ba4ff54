#pragma once

#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Lists nodes of a template for the code that uses it, such as the particles that show a card's picture.
class ReferencerComponent : public Component {
 public:
  void Describe(Fields& fields) override;

  std::vector<Handle<Node>> References;
};

}  // namespace tarvo
