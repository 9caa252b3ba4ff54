// The pair under the player's control: steering, falling and landing.

#include <algorithm>

#include "base/log.h"
#include "game/board/rules/puzzle_controller.h"

namespace tarvo {
namespace {

using tarvocore::ActiveGemData;
using tarvocore::RelativePosition;
using tarvocore::SecondaryAnimation;
using enum RelativePosition;
using namespace tarvocore::Constants;

bool IsUpright(const ActiveGemData& pair) {
  return pair.RelativePosition == north || pair.RelativePosition == south;
}

/// How much of a row the pair has fallen towards the row below.
float Fallen(const ActiveGemData& pair) {
  return pair.PositionWithinCell.y();
}

bool IsFreeAt(const GemGrid& grid, const ActiveGemData& pair, int columns, int rows) {
  return IsSpaceAvailable(grid, FirstCell(pair).Moved(columns, rows)) &&
         IsSpaceAvailable(grid, SecondCell(pair).Moved(columns, rows));
}

/// A pair between two rows may brush an overhanging gem or the ceiling, as long as it can fall clear. If it
/// could not, it would land inside that gem.
bool HasRoom(const GemGrid& grid, const ActiveGemData& pair) {
  // For example, a pair in row 5 that has fallen 0.4 may overlap a gem in row 5 if both its cells
  // in row 4 are free.
  return IsFreeAt(grid, pair, 0, 0) || (Fallen(pair) > 0 && IsFreeAt(grid, pair, 0, -1));
}

/// A drag tests the rows that the pair is falling into, as soon as it has left its own.
int DraggedRowOffset(const ActiveGemData& pair) {
  return Fallen(pair) > GEM_IN_NEXT_CELL_RANGE ? -1 : 0;
}

/// Returns the row in which the gem came to rest.
int LetFall(GemGrid& grid, Cell from, const GemPtr& gem) {
  const int row = FindEmptyRowDownFrom(grid, from);
  SlotAt(grid, {from.Column, row}) = gem;
  return row;
}

void FinishLanding(BoardState& board, int firstRow) {
  ActiveGemData& pair = *board.ActiveGemData;
  // The pair's own row is brought into line with where its first gem now lies in the grid.
  pair.GridIndex.y() = firstRow;
  pair.ActiveGemState = tarvocore::ActiveGemState::Inactive;
  pair.UseSecondaryPosition = SecondaryAnimation::None;
  board.LastDroppedGemID = pair.ActivePair.Second->GemID;
}

Cell LoneGemCell(const ActiveGemData& pair) {
  return pair.UseSecondaryPosition == SecondaryAnimation::FirstGem ? FirstCell(pair) : SecondCell(pair);
}

}  // namespace

bool PuzzleController::AttemptHorizontalMove(int direction) {
  const auto& pair = CurrentBoardState.ActiveGemData;
  const GemGrid& grid = CurrentBoardState.Board;
  if (!pair) return false;
  // Early in its row, the pair needs both that row and the one below to be free in the new column.
  // Once it has fallen past the overlap range, only the row below counts.
  if (Fallen(*pair) < GEMOVERLAPRANGE) {
    const Cell second = SecondCell(*pair).Moved(direction, 0);
    if (!IsSpaceAvailable(grid, FirstCell(*pair).Moved(direction, 0))) return false;
    // The second gem may still stick out above the board, where there is no cell to test.
    if (second.Row < BY && !IsSpaceAvailable(grid, second)) return false;
  }
  if (!IsFreeAt(grid, *pair, direction, -1)) return false;
  host.PlayGemAudio(BoardCue::GemChangeLane);
  pair->GridIndex.x() += direction;
  return true;
}

int PuzzleController::AttemptHorizontalMoveNew(int displacement) {
  const auto& pair = CurrentBoardState.ActiveGemData;
  if (!pair) return 0;
  const auto reach = [&](Cell cell) {
    return FindEmptyColFrom(CurrentBoardState.Board, cell.Moved(0, DraggedRowOffset(*pair)), displacement);
  };
  const int first = reach(FirstCell(*pair));
  const int second = reach(SecondCell(*pair));
  // The gem with the shorter way decides. The values are signed, so reaches of 3 and 1 to the
  // right give 1, and -3 and -1 to the left give -1.
  const int moved = displacement > 0 ? std::min(first, second) : std::max(first, second);
  if (moved != 0) host.PlayGemAudio(BoardCue::GemChangeLane);
  pair->GridIndex.x() += moved;
  return moved;
}

void PuzzleController::AttemptHorizontalSlide(float slideAmount) {
  const auto& pair = CurrentBoardState.ActiveGemData;
  if (!pair) return;
  const bool isFree =
      IsFreeAt(CurrentBoardState.Board, *pair, slideAmount > 0 ? 1 : -1, DraggedRowOffset(*pair));
  // Only the offset within the cell changes, not the pair's column. A blocked pair goes back to
  // the middle of its column.
  pair->PositionWithinCell.x() = isFree ? slideAmount * host.InputSnapPadding() : 0;
}

void PuzzleController::MoveToColumn(int column) {
  const auto& pair = CurrentBoardState.ActiveGemData;
  if (!pair) return;
  // Row 0 is a placeholder, since only the column of the result is used. Both gems must fit
  // between the walls, or the pair stays where it is.
  const int secondColumn = Beside({column, 0}, pair->RelativePosition).Column;
  if (std::min(column, secondColumn) >= 0 && std::max(column, secondColumn) < BX)
    pair->GridIndex.x() = column;
}

void PuzzleController::Rotate(bool dirIsClockWise) {
  if (!CurrentBoardState.ActiveGemData) return;
  ActiveGemData& pair = *CurrentBoardState.ActiveGemData;
  const GemGrid& grid = CurrentBoardState.Board;

  constexpr int TURNS = static_cast<int>(RelativePosition::count);
  // The turn is tried on a copy, so a failed attempt leaves the real pair untouched.
  ActiveGemData turned = pair;
  turned.RelativePosition =
      RelativePosition{(static_cast<int>(pair.RelativePosition) + (dirIsClockWise ? 1 : TURNS - 1)) % TURNS};
  const Cell target = SecondCell(turned).Moved(0, Fallen(pair) > 0 ? -1 : 0);

  // The order matters: turn on the spot, then push off, and only then swap the gems. A failed
  // push-off may already have moved `turned`, so the swap works on `pair`.
  if ((!IsSpaceInvalidOrFull(grid, target) && HasRoom(grid, turned)) || AttemptPushOff(turned, target)) {
    pair = turned;
  } else if (!AttemptVerticleFlip(pair)) {
    return;
  }
  host.PlayGemAudio(dirIsClockWise ? BoardCue::RotateGemClockwise : BoardCue::RotateGemCounterClockwise);
}

/// Moves a pair that has turned into something away from it: sideways, or one row up.
bool PuzzleController::AttemptPushOff(ActiveGemData& turned, Cell target) {
  // Only lifts use up the limit, but once it is reached, sideways pushes are refused too. Without
  // it, a player could hold a pair up by turning it again and again.
  if (rotationPushOffCount >= MAXPUSHOFFROTATIONS) return false;
  const GemGrid& grid = CurrentBoardState.Board;
  const int columns = FirstCell(turned).Column - target.Column;
  const int rows = IsUpright(turned) ? 1 : 0;
  // The way out lies on the other side of the first gem. With that gem in column 3 and the target
  // in column 4, the pair shifts by -1 and needs column 4 - 2 = 2 to be free.
  if (IsSpaceInvalidOrFull(grid, target.Moved(2 * columns, 2 * rows))) return false;

  turned.GridIndex.x() += columns;
  turned.GridIndex.y() += rows;
  // `HasRoom` lets a falling pair overlap gems in its present row, so a lift is tested against
  // that row separately.
  const bool isLiftedIntoGem =
      rows > 0 && (GemAt(grid, FirstCell(turned)) || GemAt(grid, SecondCell(turned)));
  if (isLiftedIntoGem || !HasRoom(grid, turned)) return false;
  rotationPushOffCount += rows;
  return true;
}

/// In a shaft, an upright pair cannot turn, so its gems change places.
bool PuzzleController::AttemptVerticleFlip(ActiveGemData& pair) const {
  if (!IsUpright(pair) || !IsSpaceInvalidOrFull(CurrentBoardState.Board, FirstCell(pair).Moved(-1, -1))) {
    return false;
  }
  // The second gem's row is read before the direction flips. A first gem in row 4 with its partner
  // above in row 5 moves to row 5, and the partner ends up below it in row 4.
  pair.GridIndex.y() = SecondCell(pair).Row;
  pair.RelativePosition = pair.RelativePosition == north ? south : north;
  return true;
}

bool PuzzleController::CanActiveGemMoveLeft(const BoardState& board) const {
  return board.ActiveGemData && IsFreeAt(board.Board, *board.ActiveGemData, -1, 0);
}

bool PuzzleController::CanActiveGemMoveRight(const BoardState& board) const {
  return board.ActiveGemData && IsFreeAt(board.Board, *board.ActiveGemData, 1, 0);
}

void PuzzleController::ActiveGemsUpdatePosition(BoardState& board, float dt, float speed) {
  if (!AllowGemMovement) return;
  ActiveGemData& pair = *board.ActiveGemData;
  if (pair.ActiveGemState != tarvocore::ActiveGemState::Active) {
    Log::Warning("NullReference: Active Gem Data is null!");
    return;
  }
  float& fallen = pair.PositionWithinCell.y();
  fallen += dt * speed;
  // The row changes only when the pair has fallen more than a whole cell; until then just the
  // offset grows.
  if (fallen <= 1) return;

  const auto roomBelow = [&](Cell cell) {
    const int landingRow = GetRowDropIndex(board.Board, cell.Moved(0, -1), IsUpright(pair));
    return landingRow < 0 ? 0 : cell.Row - landingRow;
  };
  // The pair moves as one body, so the gem with less room below it sets the limit.
  const int room = std::min(roomBelow(FirstCell(pair)), roomBelow(SecondCell(pair)));
  const int rows = static_cast<int>(fallen);
  // The fraction is kept only if there is still room to fall. At 2.3 with 5 rows of room, the pair
  // drops 2 and keeps 0.3; with 2 rows of room it drops 2 and rests at 0, not sunk into what lies
  // below.
  fallen = rows < room ? fallen - static_cast<float>(rows) : 0;
  pair.GridIndex.y() -= std::min(rows, room);
}

bool PuzzleController::CanActiveGemMoveDown(const BoardState& board) {
  const Cell first = FirstCell(*board.ActiveGemData);
  const Cell second = SecondCell(*board.ActiveGemData);
  if (first.Row == 0 || second.Row == 0) return false;
  // A gem still above the top edge means that the pair can fall, and the grid is not consulted.
  if (first.Row >= BY || second.Row >= BY) return true;
  // The pair is not in the grid until it lands, so an upright pair's upper gem is not stopped by
  // its own partner.
  return !GemAt(board.Board, first.Moved(0, -1)) && !GemAt(board.Board, second.Moved(0, -1));
}

void PuzzleController::ActiveGemIsDone(BoardState& board) {
  ActiveGemData& pair = *board.ActiveGemData;
  GemGrid& grid = board.Board;
  const Cell first = FirstCell(pair);
  const Cell second = SecondCell(pair);
  const auto hangs = [&grid](Cell cell) { return FindEmptyRowDownFrom(grid, cell) < cell.Row; };

  // An upright pair hangs if it leaves a ledge just as its time runs out. It comes down whole, in its order.
  const bool isFlat = !IsUpright(pair);
  // Here the second gem is the lower one and must settle first. Otherwise the first gem would fall
  // past it and the two would change order.
  if (pair.RelativePosition == south) {
    LetFall(grid, second, pair.ActivePair.Second);
    FinishLanding(board, LetFall(grid, first, pair.ActivePair.First));
  } else if (isFlat && hangs(first)) {
    // Only the other gem enters the grid now. The hanging one stays with the pair, falls in
    // `RunSecondaryAnimation` and is placed by `FinalizeGem`.
    LetFall(grid, second, pair.ActivePair.Second);
    pair.UseSecondaryPosition = SecondaryAnimation::FirstGem;
  } else if (isFlat && hangs(second)) {
    LetFall(grid, first, pair.ActivePair.First);
    pair.UseSecondaryPosition = SecondaryAnimation::SecondGem;
  } else {
    // In an upright pair that reaches this branch the first gem is the lower one, so it settles
    // first.
    const int firstRow = LetFall(grid, first, pair.ActivePair.First);
    LetFall(grid, second, pair.ActivePair.Second);
    FinishLanding(board, firstRow);
  }
}

bool PuzzleController::RunSecondaryAnimation(BoardState& board, float dt) {
  ActiveGemData& pair = *board.ActiveGemData;
  // The distance is measured once, at the first call of each fall; the flag is set again on
  // arrival, ready for the next one.
  if (std::exchange(needToCalculateDistance, false)) {
    const Cell cell = LoneGemCell(pair);
    const int landingRow = GetRowDropIndex(board.Board, cell, /*needTwoSpace=*/false);
    // The speed is fitted to the distance, so every fall takes the same time: 3 rows in 0.1
    // seconds would give 30 rows a second.
    secondaryDropSpeed = static_cast<float>(landingRow < 0 ? 0 : cell.Row - landingRow) / SECONDARYDROPTIME;
    droppingTime = SECONDARYDROPTIME;
  }
  // The time is tested before it is reduced, so arrival is reported on the call after the last
  // movement.
  if (droppingTime <= 0) {
    needToCalculateDistance = true;
    return true;
  }
  droppingTime -= dt;
  pair.PositionWithinCellSecondary.y() += secondaryDropSpeed * dt;
  return false;
}

void PuzzleController::FinalizeGem(BoardState& board) {
  const ActiveGemData& pair = *board.ActiveGemData;
  const bool isFirst = pair.UseSecondaryPosition == SecondaryAnimation::FirstGem;
  // The lone gem is looked up before `FinishLanding`, which clears the note of which gem was
  // falling.
  LetFall(board.Board, LoneGemCell(pair), isFirst ? pair.ActivePair.First : pair.ActivePair.Second);
  FinishLanding(board, FindEmptyRowDownFrom(board.Board, FirstCell(pair)));
}

}  // namespace tarvo
