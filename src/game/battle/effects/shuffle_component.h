#pragma once

#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Shows its node's children one after another, in their order.
class ShuffleComponent : public Component {
 public:
  void Describe(Fields& fields) override;

  void ShuffleToNextObject();

 private:
  void Update() override;

  bool autoShuffle = false;
  float shuffleTimeInterval = 0;
  std::vector<Handle<Node>> objectsToIgnore;
  float timeSinceShuffle = 0;
  int currentIndex = 0;
};

}  // namespace tarvo
