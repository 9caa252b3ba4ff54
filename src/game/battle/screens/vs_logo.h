#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// The "VS" that strikes between the two characters' intros.
class VsLogo : public Component {
 public:
  void Describe(Fields& fields) override;
  void PlayLogoSequence();

 private:
  Handle<Node> vsVfxTemplate;
};

}  // namespace tarvo
