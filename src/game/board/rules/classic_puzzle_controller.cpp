/*
 * Runs a pair's turn as a state machine: AdvanceFrame does the current state's work each frame,
 * and Enter switches state and sets up its timers, sounds and messages. A pair spawns, falls,
 * lands and settles; then assembling, exploding and stacking repeat until nothing burns. Counter
 * gems are requested next, and after they drop the board is assembled again, cut if it is
 * overfull, and reported. Some states wait for calls from outside, and startGarbageDrop records
 * that this turn's counter gems have been dealt out.
 */
#include "game/board/rules/classic_puzzle_controller.h"

#include <algorithm>

namespace tarvo {

using tarvocore::MessageCode;
using enum PuzzleState;

void ClassicPuzzleController::AdvanceFrame(float deltaTime) {
  BoardState& board = CurrentBoardState;
  if (!board.ActiveGemData) return;
  switch (CurrentPuzzleState) {
    case WaitForServerSpawn:
    case BoardRoundFinalize:
      break;
    case ActiveGemsSpawn:
      TurnBasedExplosionProperty.Clear(/*clearChainCount=*/true);
      Enter(ActiveGemsStill);
      break;
    case ActiveGemsStill:
      fallDelayCountdown -= deltaTime;
      if (fallDelayCountdown < 0) Enter(ActiveGemsFalling);
      break;
    case ActiveGemsFalling:
      ActiveGemsUpdatePosition(board, deltaTime, fallSpeed);
      if (!CanActiveGemMoveDown(board)) Enter(ActiveGemsLanding);
      break;
    case ActiveGemsLanding:
      UpdateLanding(deltaTime);
      break;
    case ActiveGemsDropping:
      if (CanActiveGemMoveDown(board)) {
        ActiveGemsUpdatePosition(board, deltaTime, GetDropSpeed());
      } else {
        Enter(ActiveGemsLanding);
      }
      break;
    case SecondaryAnimation:
      if (!RunSecondaryAnimation(board, deltaTime)) break;
      FinalizeGem(board);
      host.PlayGemAudio(BoardCue::GemTouchDown);
      Enter(ActiveGemsSettling);
      break;
    case ActiveGemsSettling:
      // Happens once a pair, because chains loop back to BoardGemsAssembling and not to this
      // state.
      DecrementExistingCounterGems(board.Board);
      Enter(BoardGemsAssembling);
      break;
    case BoardGemsAssembling:
      UpdateAssembling();
      break;
    case BoardGemsExploding:
      UpdateExploding(deltaTime);
      break;
    case BoardGemsStacking:
      UpdateStacking(deltaTime);
      break;
    case CounterGemsDropping:
      // Stands still until DropGarbageGems raises the flag, then lowers the gems frame by frame.
      if (startGarbageDrop && !MoveDownCounterGems(board, deltaTime)) Enter(BoardGemsAssembling);
      break;
    case BoardFilledState:
      UpdateOverstack(deltaTime);
      break;
  }
}

// The setup runs on every entry, so a pair that slips off an edge and lands again gets the full
// landing time anew.
void ClassicPuzzleController::Enter(PuzzleState state) {
  CurrentPuzzleState = state;
  switch (state) {
    case ActiveGemsSpawn:
      rotationPushOffCount = 0;
      startGarbageDrop = false;
      SetFallSpeed(Speed::normal);  // The referee's latest speed reaches each new pair.
      break;
    case ActiveGemsStill:
      fallDelayCountdown = fallDelay;
      break;
    case ActiveGemsLanding:
      // Clearing the flag lets AcceptsInput allow steering while the pair rests.
      if (host.ContinuousDropMode()) quickDrop = false;
      landingTimeCountdown = tarvocore::Constants::LANDINGTIMESECONDS;
      host.PlayGemAudio(BoardCue::GemTouchDown);
      break;
    case ActiveGemsDropping:
      host.PlayGemAudio(BoardCue::GemFall);
      break;
    case BoardGemsExploding:
      explosionChainDelayCountDown = tuning.GemExplosionChainDelay;
      break;
    case CounterGemsDropping:
      Send(MessageCode::GarbageDropRequest);
      break;
    case BoardFilledState:
      isOverstackCutDue = true;
      overstackTimeElapsed = 0;
      // A start delay of 0.5 seconds and 4 rows at 0.1 each give 0.9 seconds.
      overstackTotalTime = tuning.OverstackStartDropDelay +
                           tuning.OverstackRowDropTime * static_cast<float>(tuning.BoardClearRowCount);
      Send(MessageCode::BoardClearedRequest);
      break;
    case BoardRoundFinalize:
      if (PlayerID == tarvocore::PlayerIndex::One) host.TrackGemRequestSent();
      Send(MessageCode::RoundFinalizeRequest);
      host.Send(BoardState::ConvertBoardToPacket(CurrentBoardState.Board, MessageCode::BoardStateRequest));
      break;
    default:
      break;
  }
}

void ClassicPuzzleController::Send(MessageCode code) {
  host.Send(tarvocore::Packet::Create(code));
}

void ClassicPuzzleController::UpdateLanding(float dt) {
  BoardState& board = CurrentBoardState;
  landingTimeCountdown -= dt;
  if (landingTimeCountdown < 0) {
    ActiveGemIsDone(board);
    const bool isSplit = board.ActiveGemData->UseSecondaryPosition != tarvocore::SecondaryAnimation::None;
    Enter(isSplit ? SecondaryAnimation : ActiveGemsSettling);
  } else if (CanActiveGemMoveDown(board)) {
    // The pair has come to lie over a gap, so it falls on within this same frame.
    Enter(ActiveGemsFalling);
    ActiveGemsUpdatePosition(board, dt, fallSpeed);
  }
}

// Picks what follows, in order of priority. Power gems form first, so that the explosion check
// sees them. A stun waits until nothing burns, then leads through stacking back to here; its turns
// are cleared on the way, so it is not applied twice.
void ClassicPuzzleController::UpdateAssembling() {
  FormPowerGems(CurrentBoardState);
  if (CheckForExplosionsOverBoard(CurrentBoardState) != tarvocore::ExplosionType::None) {
    PrepareExplosionData(CurrentBoardState, TurnBasedExplosionProperty);
    ParseExplosionResultToGameRoom(TurnBasedExplosionProperty);
    Enter(BoardGemsExploding);
  } else if (CheckForStunConversions()) {
    Enter(BoardGemsStacking);
  } else if (!startGarbageDrop) {
    Enter(CounterGemsDropping);
  } else {
    Enter(IsCurrentBoardFilled() ? BoardFilledState : BoardRoundFinalize);
  }
}

void ClassicPuzzleController::UpdateExploding(float dt) {
  if (CheckForGemsToRemove(CurrentBoardState, dt) > 0) return;
  // The chain delay runs only once no gem is left to remove.
  explosionChainDelayCountDown -= dt;
  if (explosionChainDelayCountDown <= 0) Enter(BoardGemsStacking);
}

void ClassicPuzzleController::UpdateStacking(float dt) {
  if (!HasFallingGems(CurrentBoardState)) return Enter(BoardGemsAssembling);
  DropPowerGem(CurrentBoardState, dt);
  DropFallingGems(CurrentBoardState, dt);
}

void ClassicPuzzleController::UpdateOverstack(float dt) {
  // Taken before the time is added. The first frame past the total switches the display off and
  // also cuts the board.
  const bool isShowing = overstackTimeElapsed <= overstackTotalTime;
  host.SetOverstackState(isShowing);
  overstackTimeElapsed += dt;
  if (isShowing) return;
  CleanUpOverstackGems();
  Enter(BoardGemsAssembling);
}

bool ClassicPuzzleController::CheckForStunConversions() {
  if (turnsToStunFor <= 0) return false;
  // In this order, so that the gems converted now get exactly the stun's turns.
  IncrementGarbageGems(turnsToStunFor);
  ConvertPowerToGarbage(turnsToStunFor);
  turnsToStunFor = 0;
  return true;
}

void ClassicPuzzleController::CleanUpOverstackGems() {
  ClearOverstackedBoard();  // In case the referee's answer is late.
  const int rows = OverstackRows();
  for (auto& column : CurrentBoardState.Board) {
    // With 2 rows cut, the gem in row 2 moves to row 0. The fill is needed because shift_left can
    // leave old pointers behind: in a column of 5 cut by 3, row 2 is neither moved nor
    // overwritten.
    std::fill(std::shift_left(column.begin(), column.end(), rows), column.end(), nullptr);
  }
  for (const auto& power : CurrentBoardState.PowerGems) {
    // The rectangles move down with their gems, or they would name the wrong cells.
    power->Y -= rows;
  }
}

bool ClassicPuzzleController::AcceptsInput() const {
  return AcceptsInputDrop() ||
         (host.IsGameRunning() && CurrentPuzzleState == ActiveGemsLanding && !quickDrop);
}

bool ClassicPuzzleController::AcceptsInputDrop() const {
  return host.IsGameRunning() &&
         (CurrentPuzzleState == ActiveGemsStill || CurrentPuzzleState == ActiveGemsFalling);
}

bool ClassicPuzzleController::AcceptsInputMovement() const {
  return host.IsGameRunning() && CurrentPuzzleState != SecondaryAnimation && !quickDrop;
}

void ClassicPuzzleController::SpawnActiveGem() {
  Enter(ActiveGemsSpawn);
}

void ClassicPuzzleController::SpawnNewBlockPair(GemPtr gem1, GemPtr gem2) {
  // A flag left over from the last pair would block movement of the new one.
  quickDrop = false;
  PuzzleController::SpawnNewBlockPair(std::move(gem1), std::move(gem2));
}

void ClassicPuzzleController::DropGarbageGems(std::span<const tarvocore::GarbageDrop> dropData) {
  // Raised even for an empty list, or the turn would stay in CounterGemsDropping.
  startGarbageDrop = true;
  GenerateCounterGemsToDrop(dropData);
  if (!dropData.empty()) host.PlayGemAudio(BoardCue::GarbageGemDrop);
}

bool ClassicPuzzleController::AttemptGemDrop(int x, int y) {
  // Stored before the checks, so IsGemHoveringOnOccupiedGems answers for the latest attempt even
  // if it is refused.
  HoverX = x;
  HoverY = y;
  // A pair that has landed must not land again: a swipe can end just after it did.
  const auto& pair = CurrentBoardState.ActiveGemData;
  if (!pair || !IsActiveGemPhase() || CurrentPuzzleState == SecondaryAnimation) return false;

  const bool isUpright = FirstCell(*pair).Column == SecondCell(*pair).Column;
  for (const Cell cell : {FirstCell(*pair), SecondCell(*pair)}) {
    // An upright pair needs two free cells above the stack. With only one, the result is -1 and
    // the drop is refused.
    if (GetRowDropIndex(CurrentBoardState.Board, cell, isUpright) < 0) return false;
  }
  quickDrop = true;
  Enter(ActiveGemsDropping);
  return true;
}

void ClassicPuzzleController::CancelGemDrop() {
  // A drop can be taken back only until the main tutorial is complete.
  if (CurrentPuzzleState == ActiveGemsDropping && !host.IsMainTutorialComplete()) Enter(ActiveGemsFalling);
}

bool ClassicPuzzleController::IsGemHoveringOnOccupiedGems() const {
  return IsSpaceInvalidOrFull(CurrentBoardState.Board, {HoverX, HoverY});
}

}  // namespace tarvo
