/*
 * Answers whether a fused rectangle has room beside or below it and moves it down the grid. All
 * the checks reduce to scanning a strip of cells, where the border counts as occupied.
 */
#include "core/rules/power_gem.h"

namespace tarvocore {
namespace {

/// Whether the cells from (left, bottom) to (right, top) hold a gem or reach outside the board.
bool IsBlocked(const GemGrid& board, int left, int bottom, int right, int top) {
  // Comes before the scan, so that the board is never indexed outside its bounds.
  if (left < 0 || bottom < 0 || right >= Constants::BX || top >= Constants::BY) return true;
  for (int column = left; column <= right; ++column) {
    for (int row = bottom; row <= top; ++row) {
      if (board[column][row]) return true;
    }
  }
  return false;
}

}  // namespace

PowerGemPtr PowerGem::DeepCopy() const {
  return std::make_shared<PowerGem>(ID, X, Y, Width, Height, Color);
}

int PowerGem::CanFallDistance(const GemGrid& board) const {
  int lowestRow = Y;
  // Ends at the floor at the latest, since row -1 counts as blocked. From row 5, with rows 4 and 3
  // free and a gem in row 2, the result is 2.
  while (!IsBlocked(board, X, lowestRow - 1, Right(), lowestRow - 1)) {
    --lowestRow;
  }
  return Y - lowestRow;
}

bool PowerGem::CanFall(const GemGrid& board) const {
  return !IsEdgeOccupied(board, PowerGemPosition::bottomEdge);
}

void PowerGem::MovePowerGemDown(int numOfRows, GemGrid& board) {
  if (numOfRows <= 0) return;
  for (int column = X; column <= Right(); ++column) {
    // Rows go from the bottom up: in a fall of one row, the upper gems land in cells that the
    // lower ones have just left. The other way round they would overwrite them.
    for (int row = Y; row <= Top(); ++row) {
      board[column][row - numOfRows] = std::move(board[column][row]);
    }
  }
  Y -= numOfRows;
}

bool PowerGem::IsEdgeOccupied(const GemGrid& board, PowerGemPosition edge) const {
  switch (edge) {
    case PowerGemPosition::bottomEdge:
      return IsBlocked(board, X, Y - 1, Right(), Y - 1);
    case PowerGemPosition::topEdge:
      return IsBlocked(board, X, Top() + 1, Right(), Top() + 1);
    case PowerGemPosition::leftEdge:
      return IsBlocked(board, X - 1, Y, X - 1, Top());
    case PowerGemPosition::rightEdge:
      return IsBlocked(board, Right() + 1, Y, Right() + 1, Top());
    default:
      return false;
  }
}

}  // namespace tarvocore
