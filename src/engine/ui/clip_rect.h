#pragma once

#include "engine/ui/draw_state.h"
#include "engine/ui/pointer_event.h"

namespace tarvo {

/// Cuts everything on and below its node to the node's rectangle, for the eye and for pointers.
class ClipRect : public Component, public DrawModifier, public HitFilter {
 public:
  void Modify(DrawState& state, const DrawList& list) const override;
  bool AcceptsHit(Vec2 screenPoint, const Camera* camera) const override;
};

}  // namespace tarvo
