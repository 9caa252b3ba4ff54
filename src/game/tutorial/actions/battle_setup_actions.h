// The tutorial steps that build, start and steer the scripted match. Side 0 is the local player, side 1
// the computer.
#pragma once

#include "engine/scene/handle.h"
#include "game/tutorial/tutorial_action.h"

namespace tarvo {

class BattleHud;

/// Opens a match of a `StartBattleData` against the computer, and completes once its opening has played.
class GoToBattleTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  Handle<BattleHud> battleHud;
  /// The match's first-time opening has been seen: a replay after a loss goes without it.
  bool hasPlayedFirstTimeAnimation = false;
};

/// Plays the match intro, the versus screen only for "true", and completes when the match starts.
class ContinueToBattleTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  Handle<BattleHud> battleHud;
};

/// Completes when the player goes on from a won match. A lost one plays the sequence again.
class WinBattleTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;
};

/// Queues the pairs of a `GemQueueData` for the local player.
class SetupGemQueueTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Puts the gems of a JSON list of board entries on the local player's board.
class SetupBoardTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Pauses (9) or resumes (10) the whole match.
class PauseGameTutorialAction : public TutorialAction {
 public:
  explicit PauseGameTutorialAction(bool pauseGame) : pauseGame(pauseGame) {}
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;

 private:
  bool pauseGame;
};

/// Holds (30) or releases (31) the falling pair and computer player of the side that the value numbers;
/// for the computer's side, the match clock too.
class StopGemMovementTutorialAction : public TutorialAction {
 public:
  explicit StopGemMovementTutorialAction(bool allowGemMovement) : allowGemMovement(allowGemMovement) {}
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;

 private:
  bool allowGemMovement;
};

/// Fills the local player's super.
class ChargeSuperTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

}  // namespace tarvo
