/*
 * Runs the banner through its states, from sliding in to shown and from sliding out to closed.
 * `Display` and `Dismiss` set a transition state and fire the animator's trigger, and the
 * animator's state exit brings control to `OnFinishedState`, which completes the step. The owner
 * calls `Init` first, then sets the message and buttons, then calls `Display`, because `Init`
 * hides the buttons again.
 */
#include "game/home/notifications/generic_notification.h"

#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {

const RegisterComponent<GenericNotification> REGISTRATION("GenericNotification");

void GenericNotification::ButtonData::Describe(Fields& fields) {
  fields.Optional("btnText", btnText);
  fields.Required("btnGO", btnGO);
}

void GenericNotification::Describe(Fields& fields) {
  fields.Required("buttons", buttons);
  fields.Required("messageTMP", messageTMP);
  fields.Required("animator", animator);
  fields.Handler("Exposed_OnButtonClick", &GenericNotification::Exposed_OnButtonClick);
}

void GenericNotification::OnCreate() {
  animator->Get<GenericAnimationCallback>()->onStateExit.Subscribe(this,
                                                                   [this](int, int) { OnFinishedState(); });
  Init();
}

// This leaves the button actions and the display state alone. A hidden button keeps its old action
// until `SetButton` replaces it.
void GenericNotification::Init() {
  GetNode().SetActive(false);
  for (const ButtonData& button : buttons) {
    button.btnGO->GetNode().SetActive(false);
  }
  SetInteractable(false);
}

void GenericNotification::SetMessage(std::string term) {
  messageTMP->SetTerm(std::move(term));
}

// Slots are plain indices. With two buttons in the template, `Success` (1) is found, while `Extra`
// (2) and `Invalid` (-1) give null.
GenericNotification::ButtonData* GenericNotification::FindSlot(int slot) {
  return slot >= 0 && slot < std::ssize(buttons) ? &buttons[slot] : nullptr;
}

void GenericNotification::SetButton(NotificationButtonType slot, std::string term,
                                    std::function<void()> action) {
  ButtonData* button = FindSlot(static_cast<int>(slot));
  if (!button) return;
  if (button->btnText) button->btnText->SetTerm(std::move(term));
  button->action = std::move(action);
  button->btnGO->GetNode().SetActive(true);
  button->btnGO->SetInteractable(true);
}

void GenericNotification::SetInteractable(bool interactable) {
  for (const ButtonData& button : buttons) {
    button.btnGO->SetInteractable(interactable);
  }
}

void GenericNotification::Display() {
  StartTransition(DisplayState::TRANSITION_IN, SCREEN_TRANSITION_IN_BOOL);
}

void GenericNotification::Dismiss() {
  StartTransition(DisplayState::TRANSITION_OUT, SCREEN_TRANSITION_OUT_BOOL);
}

void GenericNotification::StartTransition(DisplayState state, const char* trigger) {
  // `Init` has switched the node off, so it is switched on before its animator gets the trigger.
  GetNode().SetActive(true);
  curDisplayState = state;
  animator->SetTrigger(trigger);
}

void GenericNotification::Exposed_OnButtonClick(int slot) {
  if (curDisplayState == DisplayState::TRANSITION_OUT) return;  // A notice is answered once.
  // The action runs before the state changes to sliding out. A button without an action still
  // dismisses the banner.
  if (const ButtonData* button = FindSlot(slot); button && button->action) button->action();
  Dismiss();
}

void GenericNotification::OnNotificationClosed() const {
  // A copy is called, so the handler may clear or replace `OnDismissed` while it runs.
  if (const auto onDismissed = OnDismissed) onDismissed();
}

// What an animator exit means depends on the display state. An exit in any state other than the
// two transitions is ignored.
void GenericNotification::OnFinishedState() {
  if (curDisplayState == DisplayState::TRANSITION_OUT) {
    // The state moves on before the handler is told, so a second exit can't report the same close
    // again.
    curDisplayState = DisplayState::POST_DISPLAY;
    animator->ResetTrigger(SCREEN_TRANSITION_OUT_BOOL);
    OnNotificationClosed();
    GetNode().SetActive(false);
  } else if (curDisplayState == DisplayState::TRANSITION_IN) {
    curDisplayState = DisplayState::SHOWN;
    animator->ResetTrigger(SCREEN_TRANSITION_IN_BOOL);
    SetInteractable(true);
  }
}

}  // namespace tarvo
