#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Animator;
class Button;
class Label;

/// The flyover banner: a message and up to four buttons that slide in over a screen and wait for a tap.
/// `NotificationManager` makes and fills it.
class GenericNotification : public Component {
 public:
  enum class DisplayState { PRE_DISPLAY, TRANSITION_IN, SHOWN, TRANSITION_OUT, POST_DISPLAY };
  /// The slot of a button.
  enum class NotificationButtonType { Invalid = -1, Dismiss, Success, Extra, IAStore };

  static constexpr const char* SCREEN_TRANSITION_IN_BOOL = "display";
  static constexpr const char* SCREEN_TRANSITION_OUT_BOOL = "dismiss";

  void Describe(Fields& fields) override;

  /// Hides the banner and all its buttons.
  void Init();
  void SetMessage(std::string term);
  /// A slot that the template lacks is ignored.
  void SetButton(NotificationButtonType slot, std::string term, std::function<void()> action);
  void Display();
  void Dismiss();
  void SetInteractable(bool interactable);
  void Exposed_OnButtonClick(int slot);
  void OnNotificationClosed() const;

  /// Called when it has slid out.
  std::function<void()> OnDismissed;

 private:
  struct ButtonData {
    void Describe(Fields& fields);

    Handle<Label> btnText;
    Handle<Button> btnGO;
    std::function<void()> action;
  };

  void OnCreate() override;
  ButtonData* FindSlot(int slot);
  void StartTransition(DisplayState state, const char* trigger);
  void OnFinishedState();

  std::vector<ButtonData> buttons;
  Handle<Label> messageTMP;
  Handle<Animator> animator;  // With a `GenericAnimationCallback` beside it.
  DisplayState curDisplayState = DisplayState::PRE_DISPLAY;
};

}  // namespace tarvo
