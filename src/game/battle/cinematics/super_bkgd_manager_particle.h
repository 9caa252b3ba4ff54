#pragma once

#include <memory>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Material;
class SuperBkgdManager;

/// Gives the particles beside it the look that the super's vortex has when they are enabled, and keeps them
/// on its centre.
class SuperBkgdManagerParticle : public Component {
 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnCenterUpdated(float x, float y);

  Handle<SuperBkgdManager> background;
  std::shared_ptr<Material> mat;
};

}  // namespace tarvo
