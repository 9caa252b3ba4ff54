#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Renderer;

/// Shows renderers while its node's local x is below a threshold, so that a joint can switch them.
class DriveMeshVisibility : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void LateUpdate() override;

  /// Switches the renderers' nodes, and not the renderers.
  bool toggleObject = false;
  float threshold = -0.005f;
  std::vector<Handle<Renderer>> meshRenderers;
};

}  // namespace tarvo
