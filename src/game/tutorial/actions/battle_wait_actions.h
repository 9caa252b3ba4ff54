// The tutorial steps that hold the scripted match until the player has done something, and those that shape
// what the player may do on the board meanwhile. A filter that they add to the board's touch surface is
// asked by the keys as well, so a player on the keyboard is held to the same moves.
#pragma once

#include <vector>

#include "core/data/input_action.h"
#include "engine/scene/handle.h"
#include "game/tutorial/tutorial_action.h"

namespace tarvo {

class BattleHud;
class GemManager;
class ChargedButton;

/// Completes when the local player's pieces have landed that many times; at the first landing for 0.
class WaitForGemsPlayedTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  int gemsDropped = 0;
};

/// Completes one frame after the local player's falling pair has come that many rows down, or has landed.
class WaitForGemFallTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Completes at the next attack of any character. The value, "Any" or the name of a skill, must be valid.
class WaitForAttackTutorialAction : public TutorialAction {
 public:
  static constexpr std::string_view ANY = "Any";

  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  std::string skillName;
};

/// Completes when the local player's super is charged.
class WaitForSkillReadyTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Completes when the keyed super button has fired the super, or the match is over.
class WaitForChargeButtonClickedTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  Handle<ChargedButton> targetButton;
  bool buttonClicked = false;
};

/// Completes when the tutorial home screen's battle button starts the next battle.
class WaitForBattleButtonClickedTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;
};

/// Blocks touches outside the keyed object and every move on the board (32); lifts the blocker and every
/// filter of the board (33).
class BlockBattleInputTutorialAction : public TutorialAction {
 public:
  explicit BlockBattleInputTutorialAction(bool allowInput) : allowInput(allowInput) {}
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;

 private:
  bool allowInput;
};

/// Allows only the moves of a JSON list on the board (54); removes every filter of the board (55).
class RestrictBattleInputTutorialAction : public TutorialAction {
 public:
  explicit RestrictBattleInputTutorialAction(bool restrictInput) : restrictInput(restrictInput) {}
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;

 private:
  std::vector<tarvocore::InputAction> inputActionAllowed;
  Handle<BattleHud> battleHud;
  bool restrictInput;
};

/// Outlines where the next pair should go, from the entry of a JSON object that names the local player's
/// main character, lights those cells, and tags their columns for a hand that leads the pair down them.
class ShowGemGhostingTutorialAction : public TutorialAction {
 public:
  /// What lights a cell where the lesson wants a gem.
  static constexpr std::string_view TARGET_MARK = "tutorial/target_cell";
  /// The key of the point where the middle of the board's height crosses the middle of the lit columns;
  /// it goes with the outlines.
  static constexpr std::string_view TARGET_COLUMN_KEY = "BattleTargetColumn";

  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;

 private:
  static void MarkTheTargets(GemManager& gems);
  static void TagTheTargetColumn(GemManager& gems);
};

/// Removes the outlines.
class HideGemGhostingTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

}  // namespace tarvo
