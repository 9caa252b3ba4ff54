#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Hands a pooled effect back once its longest particle system has run. It counts only while a battle runs.
class DelayedDestroyParticle : public Component {
 private:
  void OnEnable() override;
  void Update() override;

  float recycleTimer = 0;
};

}  // namespace tarvo
