// The tutorial steps that steer the player's eye and hand on any screen: a pointing hand, a blocker with a
// hole, tooltips, short messages, and objects shown, hidden, enabled or disabled. What they change stays
// until a later step changes it back or its screen closes; none of them undoes anything when abandoned.
#pragma once

#include "game/shell/guidance/gesture_overlay.h"
#include "game/tutorial/tutorial_action.h"

namespace tarvo {

class Fields;

/// Shows a hand of a `GestureData` (17), or hides every hand (18).
class ShowGestureTutorialAction : public TutorialAction {
 public:
  struct GestureData {
    GestureType Type = GestureType::Tap;
    /// The key of the object to point at; empty to use the fractions of the screen.
    std::string Object;
    float XRatio = 0.5f;
    float YRatio = 0.5f;
    /// Degrees.
    float Rotation = 0;

    void Describe(Fields& fields);
  };

  explicit ShowGestureTutorialAction(bool isEnabled) : isEnabled(isEnabled) {}
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;

 private:
  bool isEnabled;
};

/// Blocks touches everywhere but over the keyed object, or everywhere for an empty value (19); lifts the
/// blocker (20).
class BlockInputTutorialAction : public TutorialAction {
 public:
  explicit BlockInputTutorialAction(bool isEnabled) : isEnabled(isEnabled) {}
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;

 private:
  bool isEnabled;
};

/// Shows the tooltip of a `TutorialTooltipData` (42). Hides every tooltip for an empty value, or the one of
/// that record's `Id` (43).
class ShowTooltipTutorialAction : public TutorialAction {
 public:
  explicit ShowTooltipTutorialAction(bool showTooltip) : showTooltip(showTooltip) {}
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;

 private:
  bool showTooltip;
};

/// Activates (14) or deactivates (13) each object of a JSON list of keys.
class SetObjectVisibilityTutorialAction : public TutorialAction {
 public:
  explicit SetObjectVisibilityTutorialAction(bool isVisible) : isVisible(isVisible) {}
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;

 private:
  bool isVisible;
};

/// Enables (16) or disables (15) the control of each object of a JSON list of keys.
class SetObjectInteractabilityTutorialAction : public TutorialAction {
 public:
  explicit SetObjectInteractabilityTutorialAction(bool isInteractable) : isInteractable(isInteractable) {}
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;

 private:
  bool isInteractable;
};

/// Puts a text on the keyed label once the label's previous text has gone, and hides it after a while.
class ShowNonIntrusiveMessageTutorialAction : public TutorialAction {
 public:
  static constexpr std::string_view HIDE_TEXT_KEY = "HideText";

  struct TutorialNonIntrusiveMessageData {
    std::string TutorialIdentifier;
    std::string LocalizationKey;
    /// 0 or less keeps the text until a step hides it.
    float Duration = 0;

    void Describe(Fields& fields);
  };

  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Plays the hiding of the keyed label.
class HideNonIntrusiveTextTutorialAction : public TutorialAction {
 public:
  static constexpr std::string_view HIDE_TEXT_KEY = "HideText";

  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Shows the picture dialog of a `VisualDialogData`, and completes when the player closes it; at once for a
/// dialog that does not exist.
class ShowDialogTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Sets one parameter of the keyed object's animator.
class SetAnimationParameterTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

}  // namespace tarvo
