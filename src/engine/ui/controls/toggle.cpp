/*
 * Keeps an on/off state and activates nodes to match it. Taps and both setters lead to Set, which
 * also turns off the exclusive siblings, updates the nodes and raises the event if asked.
 */
#include "engine/ui/controls/toggle.h"

#include "engine/scene/behaviour.h"

namespace tarvo {
namespace {

const RegisterComponent<Toggle> REGISTRATION("Toggle");

}  // namespace

void Toggle::Describe(Fields& fields) {
  Selectable::Describe(fields);
  fields.Optional("isOn", isOn);
  fields.Optional("exclusive", exclusive);
  fields.Optional("whileOn", whileOn);
  fields.Optional("whileOff", whileOff);
  fields.Optional("page", page);
  fields.Optional("onValueChanged", onValueChanged);
}

void Toggle::SetOn(bool value) {
  Set(value, true);
}

void Toggle::SetOnWithoutNotify(bool value) {
  Set(value, false);
}

void Toggle::Set(bool value, bool notifies) {
  // The state changes before any handler runs. Siblings are set to off, so they don't search for
  // siblings in turn.
  if (std::exchange(isOn, value) == value) return;
  if (isOn && exclusive && GetNode().Parent()) {
    for (const Node* sibling : GetNode().Parent()->Children()) {
      auto* other = sibling->Get<Toggle>();
      // If tab B is tapped while A is on, A hides its nodes and raises false before B shows its
      // own and raises true.
      if (other && other != this && other->exclusive) other->Set(false, notifies);
    }
  }
  Show();
  if (notifies) onValueChanged.Raise(value);
}

void Toggle::OnPointerClick(PointerEvent&) {
  // Tapping an exclusive toggle that is on asks for on again, which Set ignores.
  if (CanInteract()) SetOn(exclusive || !isOn);
}

void Toggle::OnCreate() {
  Selectable::OnCreate();
  Show();
}

void Toggle::Show() {
  const auto show = [](Node* node, bool active) {
    if (node) node->SetActive(active);
  };
  for (Node* node : whileOn) {
    show(node, isOn);
  }
  for (Node* node : whileOff) {
    show(node, !isOn);
  }
  show(page, isOn);
}

}  // namespace tarvo
