/*
 * Turns a click into an event and, if a key is set, has the event system watch that key from the
 * button's creation on.
 */
#include "engine/ui/controls/button.h"

#include "engine/scene/behaviour.h"
#include "engine/ui/event_system.h"

namespace tarvo {
namespace {

const RegisterComponent<Button> REGISTRATION("Button");

}  // namespace

void Button::Describe(Fields& fields) {
  Selectable::Describe(fields);
  fields.Optional("onClick", onClick);
  fields.Optional("key", key);
}

void Button::OnCreate() {
  Selectable::OnCreate();
  if (key != Key::None) EventSystem::Current().WatchKey(key, *this);
}

void Button::OnPointerClick(PointerEvent&) {
  // Asked at the click itself, so a button locked since the press does nothing.
  if (CanInteract()) onClick.Raise();
}

}  // namespace tarvo
