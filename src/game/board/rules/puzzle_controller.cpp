/*
 * Does the bookkeeping that does not depend on the state machine: it moves the queue of pairs on,
 * tells whether a pair is in play and keeps the fall timing. A new normal speed is only stored by
 * `UpdateGemDynamics`; it reaches `fallSpeed` when `SetFallSpeed` next selects it.
 */
#include "game/board/rules/puzzle_controller.h"

namespace tarvo {

PuzzleController::PuzzleController(int playerID, BoardHost& host, const tarvocore::GameplayConstants& tuning)
    : PlayerID(playerID), host(host), tuning(tuning) {}

void PuzzleController::SpawnNewBlockPair(GemPtr gem1, GemPtr gem2) {
  BoardState& board = CurrentBoardState;
  // With no next pair yet, the call only fills the queue, so an active pair takes a second call.
  if (board.NextPair.First) board.ActiveGemData = std::make_shared<tarvocore::ActiveGemData>(board.NextPair);
  board.NextPair = {std::move(gem1), std::move(gem2)};
}

bool PuzzleController::IsActiveGemPhase() const {
  using enum PuzzleState;
  // The range test relies on the order in which `PuzzleState` declares its values.
  return (CurrentPuzzleState >= ActiveGemsSpawn && CurrentPuzzleState <= ActiveGemsDropping) ||
         CurrentPuzzleState == SecondaryAnimation;
}

void PuzzleController::UpdateGemDynamics(double fallDelayMilliseconds, double speed) {
  fallDelay = static_cast<float>(fallDelayMilliseconds / tarvocore::Constants::SECONDSTOMILLISECONDS);
  normalSpeed = static_cast<float>(speed);
}

void PuzzleController::SetFallSpeed(Speed speed) {
  // `Speed::none` matches no line here and leaves the current speed as it is.
  if (speed == Speed::slow) fallSpeed = slowSpeed;
  if (speed == Speed::normal) fallSpeed = normalSpeed;
  if (speed == Speed::fast) fallSpeed = fastSpeed;
}

}  // namespace tarvo
