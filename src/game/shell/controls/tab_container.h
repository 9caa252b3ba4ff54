#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Holds the number of tabs below it.
class TabContainer : public Component {
 public:
  void Describe(Fields& fields) override;

  int numberOfTabs = 0;
};

}  // namespace tarvo
