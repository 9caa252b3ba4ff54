#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// The values of a rim light, for clips and decorations to drive.
class CharacterRim : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Replaces the value.
  void AddAlpha(float value) { alpha = value; }

  Color color;
  float alpha = 0;
};

}  // namespace tarvo
