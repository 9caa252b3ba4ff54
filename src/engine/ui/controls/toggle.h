#pragma once

#include <vector>

#include "engine/scene/authored_event.h"
#include "engine/ui/controls/selectable.h"

namespace tarvo {

/// A switch that shows one set of nodes while it is on and another while it is off. Of the "exclusive"
/// toggles under one parent only one is on, and a tap never turns it off: tabs.
class Toggle : public Selectable, public ClickListener {
 public:
  void Describe(Fields& fields) override;

  bool IsOn() const { return isOn; }
  /// Raises `onValueChanged` when the value changes.
  void SetOn(bool value);
  void SetOnWithoutNotify(bool value);

  void OnPointerClick(PointerEvent& pointer) override;

  AuthoredEvent<bool> onValueChanged;

 protected:
  void OnCreate() override;

 private:
  void Set(bool value, bool notifies);
  void Show();

  bool isOn = false;
  bool exclusive = false;
  std::vector<Handle<Node>> whileOn;
  std::vector<Handle<Node>> whileOff;
  Handle<Node> page;
};

}  // namespace tarvo
