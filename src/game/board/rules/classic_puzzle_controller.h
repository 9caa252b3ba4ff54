#pragma once

#include "game/board/rules/puzzle_controller.h"

namespace tarvo {

/// The state machine of a turn: the pair falls and lands, chains burn off, counter gems come down, an
/// overstacked board is cut, and each step is reported to the referee.
class ClassicPuzzleController final : public PuzzleController {
 public:
  using PuzzleController::PuzzleController;

  void AdvanceFrame(float deltaTime) override;
  bool AllowForeshadow() const override { return AcceptsInput(); }
  bool AcceptsInput() const override;
  bool AcceptsInputDrop() const override;
  bool AcceptsInputMovement() const override;
  void SpawnActiveGem() override;
  void DropGarbageGems(std::span<const tarvocore::GarbageDrop> dropData) override;
  bool AttemptGemDrop(int x, int y) override;
  void SpawnNewBlockPair(GemPtr gem1, GemPtr gem2) override;
  /// Only while the player is still in the tutorial, whose steps stop a drop that comes too soon.
  void CancelGemDrop() override;

  /// Whether the cell named with the last drop is taken, or off the board.
  bool IsGemHoveringOnOccupiedGems() const;

 private:
  void Enter(PuzzleState state);
  void Send(tarvocore::MessageCode code);

  void UpdateLanding(float dt);
  void UpdateAssembling();
  void UpdateExploding(float dt);
  void UpdateStacking(float dt);
  void UpdateOverstack(float dt);
  bool CheckForStunConversions();
  void CleanUpOverstackGems();

  float landingTimeCountdown = 0;
  float fallDelayCountdown = 0;
  float explosionChainDelayCountDown = 0;
  /// The referee has answered this turn's request for counter gems.
  bool startGarbageDrop = false;
  /// The player dropped this pair.
  bool quickDrop = false;
  int HoverX = 0;
  int HoverY = 0;
  float overstackTimeElapsed = 0;
  float overstackTotalTime = 0;
};

}  // namespace tarvo
