#pragma once

#include "engine/ui/graphic.h"

namespace tarvo {

/// An area that stops pointers and draws nothing.
class BlockRaycastUIElement : public Graphic {
 public:
  BlockRaycastUIElement();
};

}  // namespace tarvo
