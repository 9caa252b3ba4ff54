#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event.h"

namespace tarvo {

/// Passes clicks on its node to the handlers that its template names, with their place on the screen.
class ClickableObject : public Component, public ClickListener {
 public:
  void Describe(Fields& fields) override { fields.Optional("customCallbacks", customCallbacks); }
  void OnPointerClick(PointerEvent& pointer) override { customCallbacks(pointer.Position); }

  AuthoredEvent<Vec2> customCallbacks;
};

}  // namespace tarvo
