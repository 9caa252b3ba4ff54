/*
 * Turns the values of tutorial steps into guidance on the screen and changes to keyed objects. A
 * value is a bare key or a JSON record; `FindObject` resolves keys through the `TutorialManager`,
 * and the step then works on a component of the node it gets. A failed parse or lookup skips the
 * effect but still completes the step, so the sequence is not held up. Steps that come in pairs
 * share one class, whose constructor flag picks the direction. The dialog step alone passes its
 * completion to another object, and a message's timed hiding runs on after its step.
 */
#include "game/tutorial/actions/guidance_actions.h"

#include <fmt/core.h>

#include "base/strings.h"
#include "core/data/tutorial_step_data.h"
#include "engine/anim/animator.h"
#include "engine/scene/maths.h"
#include "engine/text/label.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/guidance/input_blocker.h"
#include "game/shell/guidance/tutorial_identifier.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/coroutine_runner.h"
#include "game/tutorial/actions/step_values.h"
#include "game/tutorial/dialogs/visual_dialog_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace tarvo {
namespace {

// Null for a key that no object has. Nothing is logged here, so a caller that wants the failure
// reported must do it.
Node* FindObject(const std::string& key) {
  TutorialIdentifier* identifier = TutorialManager::instance()->GetIdentifier(key);
  return identifier ? &identifier->GetNode() : nullptr;
}

/// The keyed objects of a JSON list, in its order; those that no object has are left out.
std::vector<Node*> FindObjects(std::string_view value, std::string_view tag) {
  // Stays empty when the value does not parse, so the callers' loops then change nothing. With
  // three keys of which the second is unknown, the first and third objects are returned.
  std::vector<Node*> objects;
  for (const std::string& key :
       ReadStepValue<std::vector<std::string>>(value, tag).value_or(std::vector<std::string>())) {
    if (Node* object = FindObject(key)) objects.push_back(object);
  }
  return objects;
}

/// Hides the label after `seconds`, whatever step runs by then.
Routine HideTextLater(Handle<Animator> animator, float seconds) {
  // The label may be destroyed during this wait, which is why the animator comes as a handle and
  // is tested afterwards. The routine refers to no action, so it does not depend on the step that
  // started it.
  co_await Seconds(seconds);
  if (animator) animator->SetTrigger(ShowNonIntrusiveMessageTutorialAction::HIDE_TEXT_KEY);
}

// The numbers are part of the script format, because a step may give the kind as a number or as a
// name: "4" and "bool" both choose `Bool`. Renumbering an entry would change what existing steps
// do.
enum class AnimationParameterKind { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

// Unwraps a parsed value or throws the error that the animation step catches and logs. The text
// "abc" for the type "Int" gives: "abc" is not a value for Int.
template <class T>
T Required(std::optional<T> value, const TutorialAnimationParameterPayload& payload) {
  if (value) return *value;
  throw JsonError(fmt::format("\"{}\" is not a value for {}", payload.AnimationParameterValue,
                              payload.AnimationParameterType));
}

/// Throws, with the reason, what cannot be set.
void SetParameter(Animator& animator, AnimationParameterKind kind,
                  const TutorialAnimationParameterPayload& payload) {
  const std::string& name = payload.AnimationParameterName;
  const std::string& text = payload.AnimationParameterValue;
  // The text is converted before the setter is called, so a value that does not fit leaves the
  // animator as it was.
  switch (kind) {
    case AnimationParameterKind::Float:
      return animator.SetFloat(name, Required(ParseFloat(text), payload));
    case AnimationParameterKind::Int:
      return animator.SetInteger(name, Required(ParseInt(text), payload));
    case AnimationParameterKind::Bool:
      return animator.SetBool(name, Required(ParseBool(text), payload));
    // A trigger has no value, so whatever text the payload carries is ignored.
    case AnimationParameterKind::Trigger:
      return animator.SetTrigger(name);
  }
}

}  // namespace

void ShowGestureTutorialAction::GestureData::Describe(Fields& fields) {
  fields.Optional("Type", Type);
  fields.Optional("Object", Object);
  fields.Optional("XRatio", XRatio);
  fields.Optional("YRatio", YRatio);
  fields.Optional("Rotation", Rotation);
}

Routine ShowGestureTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  if (!isEnabled) {
    GestureOverlay::Hide();
    co_return onStepCompleted();
  }
  // The key is looked up after this wait, so an object that registers later in the same frame can
  // still be found. `value` is a by-value parameter and stays valid across the suspension.
  co_await EndOfFrame();
  if (const auto gesture = ReadStepValue<GestureData>(value, "ShowGestureTutorialAction")) {
    // The key decides alone: once `Object` is set, the two ratios are not used, and an unknown key
    // shows no hand instead of falling back to them.
    if (gesture->Object.empty()) {
      GestureOverlay::ShowGestureAtPosition(gesture->Type, gesture->XRatio, gesture->YRatio,
                                            gesture->Rotation);
    } else if (const Node* target = FindObject(gesture->Object)) {
      GestureOverlay::ShowGestureAtPosition(gesture->Type, target, nullptr, gesture->Rotation);
    }
  }
  onStepCompleted();
}

Routine BlockInputTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  if (!isEnabled) {
    InputBlocker::Hide();
    co_return onStepCompleted();
  }
  co_await EndOfFrame();
  // Only an empty value blocks the whole screen. An unknown key shows no blocker, so a misspelt
  // one does not shut the player out.
  if (value.empty()) {
    InputBlocker::Show(nullptr);
  } else if (Node* target = FindObject(value)) {
    // The blocker's own hole is the only way in, so a target that has no rectangle blocks nothing.
    if (auto* rect = target->Get<RectTransform>()) InputBlocker::Show(rect, nullptr, true);
  }
  onStepCompleted();
}

Routine ShowTooltipTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "ShowTooltipTutorialAction";
  UIManager& ui = *UIManager::instance();
  // An empty value has a meaning only when hiding, where the empty id stands for every tooltip.
  // When showing, it is logged as an error.
  if (value.empty()) {
    if (showTooltip) LogStepError(TAG, "Tutorial Step Value is empty");
    if (!showTooltip) ui.HideTooltip("");
    co_return onStepCompleted();
  }
  const auto tooltip = ReadStepValue<TutorialTooltipData>(value, TAG);
  if (tooltip && !showTooltip) {
    // An empty `Id` in a record is skipped, as passing it on would hide every tooltip and not just
    // one.
    if (!tooltip->Id.empty()) ui.HideTooltip(tooltip->Id);
  } else if (tooltip && tooltip->TutorialIdentifier.empty()) {
    // Fractions outside the screen are pulled to its edge: 1.4 becomes 1 and -0.2 becomes 0.
    const Vec2 position(Clamp01(tooltip->PositionX), Clamp01(tooltip->PositionY));
    ui.ShowTooltip(tooltip->Id, Vec2(0), position, tooltip->BubbleOrientation, tooltip->Message,
                   tooltip->Duration);
  } else if (const Node* target = tooltip ? FindObject(tooltip->TutorialIdentifier) : nullptr) {
    // Reached only when a tooltip is to be shown and its key was found. A target without a
    // rectangle gets none, and the step still completes.
    if (auto* rect = target->Get<RectTransform>()) {
      ui.ShowTooltip(tooltip->Id, *rect, tooltip->BubbleOrientation, tooltip->Message, tooltip->Duration);
    }
  }
  onStepCompleted();
}

Routine SetObjectVisibilityTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  for (Node* object : FindObjects(value, "SetObjectVisibilityTutorialAction")) {
    object->SetActive(isVisible);
  }
  co_return onStepCompleted();
}

Routine SetObjectInteractabilityTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  for (Node* object : FindObjects(value, "SetObjectInteractabilityTutorialAction")) {
    // An object without a `Selectable` is passed over, and the rest of the list is still handled.
    if (auto* control = object->Get<Selectable>()) control->SetInteractable(isInteractable);
  }
  co_return onStepCompleted();
}

// Only the label's key is required. Without a `Duration` the default of 0 stays, and no timed
// hiding is started.
void ShowNonIntrusiveMessageTutorialAction::TutorialNonIntrusiveMessageData::Describe(Fields& fields) {
  fields.Required("TutorialIdentifier", TutorialIdentifier);
  fields.Optional("LocalizationKey", LocalizationKey);
  fields.Optional("Duration", Duration);
}

Routine ShowNonIntrusiveMessageTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  const auto message =
      ReadStepValue<TutorialNonIntrusiveMessageData>(value, "ShowNonIntrusiveMessageTutorialAction");
  Node* object = message ? FindObject(message->TutorialIdentifier) : nullptr;
  if (!object) co_return onStepCompleted();

  // Handles, not plain pointers, because the wait below can last many frames and the screen with
  // the label may close meanwhile.
  const Handle<Node> label(object);
  const Handle<Animator> animator(object->Get<Animator>());
  // Inactive children are searched too, since the label is switched off between messages and would
  // otherwise not be found.
  Handle<Label> text(object->GetInChildren<Label>(Search::IncludeInactive));
  // The previous message is still on show: its hiding ends with the label switched off.
  while (animator && animator->GetNode().IsActiveInHierarchy())
    co_await NextFrame();
  // The label was destroyed during the wait, so there is nothing left to write on.
  if (!label) co_return onStepCompleted();

  if (text) {
    label->SetActive(true);
    text->SetTerm(message->LocalizationKey);
  }
  // Started on the shared runner and not awaited: with a duration of 3 the step completes now, and
  // the text is told to hide three seconds later, while other steps may be running.
  if (animator && message->Duration > 0)
    CoroutineRunner::RunCoroutine(HideTextLater(animator, message->Duration));
  onStepCompleted();
}

Routine HideNonIntrusiveTextTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  // The value is the bare key here, not a JSON record. The trigger only starts the hiding and the
  // step does not wait for its end; a following message step for the same label does that itself.
  if (const Node* object = FindObject(value)) {
    if (auto* animator = object->Get<Animator>()) animator->SetTrigger(HIDE_TEXT_KEY);
  }
  co_return onStepCompleted();
}

Routine ShowDialogTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  const auto dialog = ReadStepValue<tarvocore::VisualDialogData>(value, "ShowDialogTutorialAction");
  const auto dialogs = VisualDialogManager::instance();
  // The only completion made here. Past this line the callback belongs to the dialog, and calling
  // it here as well would complete the step twice.
  if (!dialog || !dialogs) co_return onStepCompleted();
  // The dialog completes the step when the player closes it, or at once when it does not exist.
  dialogs->ShowDialog(dialog->VisualDialogId, dialog->ButtonLocalizationString, dialog->ShowFadeIn,
                      std::move(onStepCompleted));
}

Routine SetAnimationParameterTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "SetAnimationParameterTutorialAction";
  const auto payload = ReadStepValue<TutorialAnimationParameterPayload>(value, TAG);
  const Node* object = payload ? FindObject(payload->TutorialIdentifier) : nullptr;
  Animator* animator = object ? object->Get<Animator>() : nullptr;
  // Tells the two failed lookups apart in the log. If the value did not parse, `payload` is empty
  // and none of the branches runs.
  if (payload && !object) {
    LogStepError(TAG, "We couldn't find an identifier with ID " + payload->TutorialIdentifier);
  } else if (payload && !animator) {
    LogStepError(TAG, "We couldn't find an Animator on the component");
  } else if (payload) {
    const std::string& type = payload->AnimationParameterType;
    // Decides how the type is matched. "3" is compared with the entries' numbers and gives `Int`;
    // " trigger " is no number, so it is trimmed and compared by name without regard to case.
    const auto number = ParseInt(type);
    std::optional<AnimationParameterKind> kind;
    for (const EnumEntry& entry : EnumEntries<AnimationParameterKind>()) {
      if (number ? entry.value == *number : EqualsIgnoreCase(entry.name, Trim(type))) {
        kind = static_cast<AnimationParameterKind>(entry.value);
      }
    }
    try {
      // No entry matched. The number 2 is logged right here, while an unknown name is thrown, so
      // that the handler below logs it with the same prefix as a value that does not fit.
      if (!kind && number) {
        LogStepError(TAG, type + " is not a valid Animation Type");
      } else if (!kind) {
        throw JsonError(type + " is not a kind of animation parameter");
      } else {
        SetParameter(*animator, *kind, *payload);
      }
    } catch (const JsonError& error) {
      LogStepError(TAG, std::string("Error parsing the data from this tutorial step: ") + error.what());
    }
  }
  co_return onStepCompleted();
}

}  // namespace tarvo
