#pragma once

#include <functional>
#include <string>

#include "engine/scene/handle.h"
#include "engine/time/routine.h"

namespace tarvo {

/// The script names an action by one of these names, or by its number.
enum class TutorialActions {
  ScreenTransition,
  GoToBattle,
  WinBattle,
  WaitForScreen,
  ShowMessage,
  WaitForGemsDropped,
  WaitForSeconds,
  WaitForGemMovedDown,
  WaitForBattleButtonClick,
  PauseGame,
  ResumeGame,
  SetupGemQueue,
  SetupBoard,
  HideObjects,
  ShowObjects,
  DisableObjects,
  EnableObjects,
  ShowGesture,
  HideGesture,
  ShowInputBlocker,
  HideInputBlocker,
  SetNextFortuneWheel,
  ListenForInput,
  ActivateLoadoutSlots,
  WaitForLoadoutSlotDrop,
  SetActiveLoadout,
  LoadoutElementInteractability,
  WaitForButtonClick,
  FortuneWheelStateChange,
  StopGemMovement = 30,
  ResumeGemMovement,
  BlockBattleInput,
  ResumeBattleInput,
  ShowNonIntrusiveMessage,
  SetAnimationParameter,
  ChangePlayerName,
  WaitForButtonInBattleClick,
  WaitForSkillReady,
  WaitForCharactedDescriptionReady,
  ShowGhostingGems,
  HideGhostingGems,
  ShowTooltip,
  HideTooltip,
  ShowDialog,
  FilterCharacters,
  ResetCharacterFilter,
  WaitForFortuneWheel,
  ToggleCharacterScrollMovement,
  HideNonIntrusiveText,
  ChargeSuper,
  CheckNumberOfBattlesPlayed,
  ShowPopup,
  WaitForScreenClose,
  RestrictBattleInput,
  ClearBattleInputRestrictions,
  ControlFortuneWheelInteractability,
  WaitForAttack,
  ContinueToBattle,
  ControlStatusHudInteractability,
  BlockBackButtonInteractability,
  WaitForShopConfirmationReady,
  WaitForLoadoutElementClicked,
};

/// What a step of the tutorial does. Its step owns it and runs the same object every time, so each run sets
/// up its own state.
class TutorialAction : public Tracked {
 public:
  using Callback = std::function<void()>;

  virtual ~TutorialAction() = default;

  /// The sequence rests on the step until `onStepCompleted` is called, which may be at once or after the
  /// routine has ended. Only the first call counts, and none after the step was abandoned.
  virtual Routine ExecuteAction(std::string tutorialStepValue, Callback onStepCompleted) = 0;
  /// The step is abandoned and its routine has been stopped: withdraw what it installed.
  virtual void StopAction() {}
};

}  // namespace tarvo
