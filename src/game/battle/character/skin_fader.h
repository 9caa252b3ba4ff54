#pragma once

#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Material;

/// While it is enabled, the model that it hangs under is drawn faded: for what is locked or sold out.
class SkinFader : public Component {
 public:
  void Describe(Fields& fields) override { fields.Optional("tint", tint); }

 private:
  struct Faded {
    std::shared_ptr<Material> Target;
    Color Original;
  };

  void OnEnable() override { Fade(); }
  void OnDisable() override { Restore(); }
  void OnParentChanged(bool keptWorld) override;

  void Fade();
  void Restore();

  Color tint = Color::Gray();
  std::vector<Faded> faded;
};

}  // namespace tarvo
