#pragma once

#include <string>

#include "engine/scene/maths.h"

namespace tarvo {

/// Where on a character's model an effect is placed.
struct EffectAttachment {
  void Describe(Fields& fields);

  std::string attachName;
  Vec3 positionOffset{0};
  Vec3 rotationOffset{0};
};

}  // namespace tarvo
