#pragma once

#include "engine/input/input.h"
#include "engine/scene/authored_event.h"
#include "engine/ui/controls/selectable.h"

namespace tarvo {

/// Raises `onClick` when it is tapped. Its "key" presses it as a finger on its middle would.
class Button : public Selectable, public ClickListener {
 public:
  void Describe(Fields& fields) override;

  void OnPointerClick(PointerEvent& pointer) override;

  AuthoredEvent<> onClick;

 protected:
  /// A subclass that overrides this calls it.
  void OnCreate() override;

 private:
  Key key = Key::None;
};

}  // namespace tarvo
