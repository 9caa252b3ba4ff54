/*
 * Turns the steps of a tutorial script into objects that can be run. Reading a step from JSON
 * fills its plain fields, resolves the action and type codes, and then has CreateAction build the
 * object that matches the action code. ExecuteAction hands that object the step's value as text,
 * along with the callback for completion, and StopAction passes a stop on to it. A code without an
 * implementation leaves the step with no object: this is logged when the step is created, and both
 * calls then do nothing with it.
 */
#include "game/tutorial/tutorial.h"

#include <fmt/core.h>

#include "base/strings.h"
#include "game/shell/utils/console_log.h"
#include "game/tutorial/actions/battle_setup_actions.h"
#include "game/tutorial/actions/battle_wait_actions.h"
#include "game/tutorial/actions/flow_actions.h"
#include "game/tutorial/actions/guidance_actions.h"
#include "game/tutorial/actions/loadout_actions.h"
#include "game/tutorial/actions/screen_actions.h"
#include "game/tutorial/actions/wait_for_input_action.h"
#include "game/tutorial/actions/wheel_actions.h"

namespace tarvo {
namespace {

// Gives a new object for a code, or null for one that has no case here. Codes that form a pair,
// such as showing and hiding, share a class and differ in the flag passed to its constructor. A
// new action needs its case here as well as its value in the enum, or its steps will be logged as
// not implemented.
std::unique_ptr<TutorialAction> MakeAction(TutorialActions code) {
  using enum TutorialActions;
  using std::make_unique;
  switch (code) {
    case ScreenTransition:
      return make_unique<GoToScreenTutorialAction>();
    case WaitForScreen:
      return make_unique<WaitForScreenTutorialAction>();
    case ShowMessage:
      return make_unique<ShowNarrativeSequenceTutorialAction>();
    case WaitForSeconds:
      return make_unique<WaitForSecondsTutorialAction>();
    case ListenForInput:
      return make_unique<WaitForInputTutorialAction>();
    case WaitForButtonClick:
      return make_unique<WaitForButtonClickTutorialAction>();
    case ChangePlayerName:
      return make_unique<ChoosePlayerNameTutorialAction>();
    case CheckNumberOfBattlesPlayed:
      return make_unique<CheckNumberOfBattlesTutorialAction>();
    case ShowPopup:
      return make_unique<ShowPopupTutorialAction>();
    case WaitForScreenClose:
      return make_unique<WaitForScreenClosedTutorialAction>();
    case ControlStatusHudInteractability:
      return make_unique<ToggleStatusHudInteractabilityTutorialAction>();
    case BlockBackButtonInteractability:
      return make_unique<BlockBackButtonFunctionalityTutorialAction>();
    case HideObjects:
    case ShowObjects:
      // Both labels lead here, so the comparison tells the two codes apart: true for ShowObjects,
      // false for HideObjects. The other pairs work the same way, but which of the two codes gives
      // true varies.
      return make_unique<SetObjectVisibilityTutorialAction>(code == ShowObjects);
    case DisableObjects:
    case EnableObjects:
      return make_unique<SetObjectInteractabilityTutorialAction>(code == EnableObjects);
    case ShowGesture:
    case HideGesture:
      return make_unique<ShowGestureTutorialAction>(code == ShowGesture);
    case ShowInputBlocker:
    case HideInputBlocker:
      return make_unique<BlockInputTutorialAction>(code == ShowInputBlocker);
    case ShowTooltip:
    case HideTooltip:
      return make_unique<ShowTooltipTutorialAction>(code == ShowTooltip);
    case ShowNonIntrusiveMessage:
      return make_unique<ShowNonIntrusiveMessageTutorialAction>();
    case HideNonIntrusiveText:
      return make_unique<HideNonIntrusiveTextTutorialAction>();
    case SetAnimationParameter:
      return make_unique<SetAnimationParameterTutorialAction>();
    case ShowDialog:
      return make_unique<ShowDialogTutorialAction>();
    case GoToBattle:
      return make_unique<GoToBattleTutorialAction>();
    case ContinueToBattle:
      return make_unique<ContinueToBattleTutorialAction>();
    case WinBattle:
      return make_unique<WinBattleTutorialAction>();
    case SetupGemQueue:
      return make_unique<SetupGemQueueTutorialAction>();
    case SetupBoard:
      return make_unique<SetupBoardTutorialAction>();
    case PauseGame:
    case ResumeGame:
      return make_unique<PauseGameTutorialAction>(code == PauseGame);
    case StopGemMovement:
    case ResumeGemMovement:
      // Here the resuming code gives true, the reverse of the PauseGame pair above.
      return make_unique<StopGemMovementTutorialAction>(code == ResumeGemMovement);
    case ChargeSuper:
      return make_unique<ChargeSuperTutorialAction>();
    case WaitForGemsDropped:
      return make_unique<WaitForGemsPlayedTutorialAction>();
    case WaitForGemMovedDown:
      return make_unique<WaitForGemFallTutorialAction>();
    case WaitForAttack:
      return make_unique<WaitForAttackTutorialAction>();
    case WaitForSkillReady:
      return make_unique<WaitForSkillReadyTutorialAction>();
    case WaitForButtonInBattleClick:
      return make_unique<WaitForChargeButtonClickedTutorialAction>();
    case WaitForBattleButtonClick:
      return make_unique<WaitForBattleButtonClickedTutorialAction>();
    case BlockBattleInput:
    case ResumeBattleInput:
      // True stands for ResumeBattleInput, while in the next pair it stands for the restricting
      // code. Check the constructor before copying either line.
      return make_unique<BlockBattleInputTutorialAction>(code == ResumeBattleInput);
    case RestrictBattleInput:
    case ClearBattleInputRestrictions:
      return make_unique<RestrictBattleInputTutorialAction>(code == RestrictBattleInput);
    case ShowGhostingGems:
      return make_unique<ShowGemGhostingTutorialAction>();
    case HideGhostingGems:
      return make_unique<HideGemGhostingTutorialAction>();
    case ActivateLoadoutSlots:
      return make_unique<ActivateLoadoutSlotsTutorialAction>();
    case WaitForLoadoutSlotDrop:
      return make_unique<WaitForLoadoutSlotDropTutorialAction>();
    case SetActiveLoadout:
      return make_unique<SetActiveLoadoutTutorialAction>();
    case LoadoutElementInteractability:
      return make_unique<LoadoutElementInteractabilityTutorialAction>();
    case WaitForCharactedDescriptionReady:
      return make_unique<WaitForCharactedDescriptionReadyTutorialAction>();
    case FilterCharacters:
      return make_unique<FilterCharactersTutorialAction>();
    case ToggleCharacterScrollMovement:
      return make_unique<AllowCharacterScreenScrollMovementTutorialAction>();
    case WaitForLoadoutElementClicked:
      return make_unique<WaitForLoadoutElementClickTutorialAction>();
    case SetNextFortuneWheel:
      return make_unique<SetNextFortuneWheelTutorialAction>();
    case FortuneWheelStateChange:
      return make_unique<FortuneWheelStateChangeTutorialAction>();
    case WaitForFortuneWheel:
      return make_unique<WaitForFortuneWheelFinishedTutorialAction>();
    case ControlFortuneWheelInteractability:
      return make_unique<SetFortuneWheelInteractableTutorialAction>();
    case WaitForShopConfirmationReady:
      return make_unique<WaitForShopConfirmationReadyTutorialAction>();
    default:
      // Also reached by numbers from a script that match no enumerator, since ReadCode casts them
      // unchecked.
      return nullptr;
  }
}

/// The script may name a value in any case, or give its number.
template <class E>
E ReadCode(const Json& json, std::string_view what) {
  // A number is taken as it is, without a look at the enum's entries. An unknown action number
  // therefore passes here and shows up only when CreateAction finds no object for it, whereas an
  // unknown name throws below.
  if (json.IsNumber()) return static_cast<E>(json.AsInt());
  for (const EnumEntry& entry : EnumEntries<E>()) {
    // Spaces around the name are dropped and case is ignored, so " showpopup " finds an entry
    // named ShowPopup.
    if (EqualsIgnoreCase(entry.name, Trim(json.AsString()))) return static_cast<E>(entry.value);
  }
  // Quotes the text as the script has it, untrimmed, and uses the caller's word for the kind of
  // code, "action" or "type".
  throw JsonError(fmt::format("\"{}\" is not a tutorial {}", json.AsString(), what));
}

}  // namespace

void Tutorial::SetAction(TutorialActions code) {
  Action = code;
  // The object must always match the code, so changing one rebuilds the other.
  CreateAction();
}

// Builds the object from the Action field, which must be set beforehand. An unknown code is logged
// rather than thrown, so one such step does not stop the reading of a script.
void Tutorial::CreateAction() {
  action = MakeAction(Action);
  if (action) return;
  // A code without a name is logged by its number, so that the step can still be found in the
  // script.
  const std::string name =
      EnumName(Action).empty() ? std::to_string(static_cast<int>(Action)) : std::string(EnumName(Action));
  ConsoleLog::PrintLine(name + " not implemented yet", Utils::LogLevel::Error, "Tutorial");
}

Routine Tutorial::ExecuteAction(TutorialAction::Callback onStepCompleted) {
  // Without an object the result is an empty Routine, and onStepCompleted is dropped without being
  // called.
  return action ? action->ExecuteAction(Value, std::move(onStepCompleted)) : Routine();
}

void Tutorial::StopAction() {
  if (action) action->StopAction();
}

void FieldTraits<Tutorial>::Read(Tutorial& step, const Json& json, ReadContext& context) {
  Json value;
  Json action;
  // The default 0 is a number, so a step that leaves out TutorialType gets the type whose value is
  // 0. Action has no such default and must be given.
  Json type = 0;
  Fields fields;
  fields.Required("Id", step.Id);
  fields.Optional("TutorialSequence", step.TutorialSequence);
  fields.Optional("TutorialStep", step.TutorialStep);
  fields.Optional("Value", value);
  fields.Optional("NextStepId", step.NextStepId);
  fields.Optional("TutorialType", type);
  fields.Optional("TutorialSequenceRequired", step.TutorialSequenceRequired);
  fields.Optional("IsPreLoadStep", step.IsPreLoadStep);
  fields.Optional("IsFinalStep", step.IsFinalStep);
  fields.Required("Action", action);
  // The calls above only bind names to variables; the values arrive here, so nothing may use the
  // three local Json values earlier.
  fields.Read(json, context);

  // Action and type are read as raw Json first because a script may write either as a name or as a
  // number. A bad name in either one throws before CreateAction is reached.
  step.Action = ReadCode<TutorialActions>(action, "action");
  step.TutorialType = ReadCode<TutorialTypes>(type, "type");

  // A string is stored without its quotes, and anything else as JSON text: "abc" becomes abc, 1.5
  // becomes 1.5, and an object keeps its braces for the action to parse. When it is missing or
  // null, step.Value stays as it was.
  if (!value.IsNull()) step.Value = value.IsString() ? value.AsString() : value.Dump();
  // Comes last because it needs the resolved step.Action.
  step.CreateAction();
}

}  // namespace tarvo
