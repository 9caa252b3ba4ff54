/*
 * Answers what a cell holds, how far a gem can travel and which gems burn together, without
 * changing the grid. The movement queries treat a gem marked for deletion as solid, while the
 * group search and IsSpaceAvailable look through it.
 */
#include "game/board/rules/board_cells.h"

#include <algorithm>

namespace tarvo {
namespace {

using tarvocore::Constants::BX;
using tarvocore::Constants::BY;

// Follows each neighbour to its end before trying the next, with the group itself as the list of
// visited cells. Depth is therefore the length of the path taken, not the shortest one: in a 2 by
// 2 block entered at the lower left, the upper left cell gets depth 3.
void VisitGroup(const GemGrid& grid, GroupCell cell, int color, bool countGarbageGems, GemGroup& group) {
  group.push_back(cell);
  for (const Cell neighbour : cell.Neighbours()) {
    const Gem* gem = UnmarkedGemAt(grid, neighbour);
    if (!gem || !(gem->IsGarbage() ? countGarbageGems : gem->ColorIndex == color)) continue;
    if (GemListHasPosition(group, neighbour)) continue;
    if (gem->IsGarbage()) {
      // A counter gem is listed but not searched from, so it cannot link two parts of a group.
      group.push_back({neighbour, cell.Depth + 1});
    } else {
      VisitGroup(grid, {neighbour, cell.Depth + 1}, color, countGarbageGems, group);
    }
  }
}

}  // namespace

bool IsSpaceAvailable(const GemGrid& grid, Cell cell) {
  return IsSquareInBoardRange(cell) && !UnmarkedGemAt(grid, cell);
}

bool IsSpaceInvalidOrFull(const GemGrid& grid, Cell cell) {
  return !IsSquareInBoardRange(cell) || GemAt(grid, cell);
}

bool IsSpaceOccupiedAndInBoardRange(const GemGrid& grid, Cell cell) {
  return UnmarkedGemAt(grid, cell);
}

bool IsSpaceOccupiedByMarkedForDeleteGem(const GemGrid& grid, Cell cell) {
  const Gem* gem = GemAt(grid, cell);
  return gem && gem->MarkedForDelete;
}

bool IsNormalGemOfColor(const GemGrid& grid, Cell cell, int color) {
  const Gem* gem = UnmarkedGemAt(grid, cell);
  return gem && gem->ColorIndex == color && !gem->IsCrash && !gem->IsGarbage() &&
         gem->PowerGemPiece == tarvocore::PowerGemPosition::nonPowerGem;
}

int FindEmptyRowDownFrom(const GemGrid& grid, Cell cell) {
  while (cell.Row > 0 && !GemAt(grid, cell.Moved(0, -1))) {
    --cell.Row;
  }
  return cell.Row;
}

int GetRowDropIndex(const GemGrid& grid, Cell cell, bool needTwoSpace) {
  cell = {std::clamp(cell.Column, 0, BX - 1), std::clamp(cell.Row, 0, BY - 1)};
  if (GemAt(grid, cell)) return -1;
  const int row = FindEmptyRowDownFrom(grid, cell);
  // Resting in the top row fails as well, because the cell above it is off the board.
  return needTwoSpace && IsSpaceInvalidOrFull(grid, {cell.Column, row + 1}) ? -1 : row;
}

int FindEmptyColFrom(const GemGrid& grid, Cell cell, int direction) {
  const int step = direction > 0 ? 1 : -1;
  int offset = 0;
  // Asked for -3 with a gem three columns to the left, this stops at -2.
  while (offset != direction && !IsSpaceInvalidOrFull(grid, cell.Moved(offset + step, 0))) {
    offset += step;
  }
  return offset;
}

int GetTopmostGemRow(const GemGrid& grid, int column) {
  // Starts one row above the board, so a gem in the top row is found too. An empty column scans
  // down to 0 and gives -1.
  return FindEmptyRowDownFrom(grid, {column, BY}) - 1;
}

int GetLowestEmptySpaceInRow(const GemGrid& grid, int column) {
  int row = 0;
  while (row < BY - 1 && GemAt(grid, {column, row})) {
    ++row;
  }
  return row;
}

GemGroup ListExplodableGemsFromSpace(const GemGrid& grid, Cell start, int color, bool countGarbageGems) {
  GemGroup group;
  VisitGroup(grid, {start, 0}, color, countGarbageGems, group);
  const auto isCounterGem = [&grid](Cell cell) { return GemAt(grid, cell)->IsGarbage(); };
  // The start is always listed, so begin() + 1 is valid even for a group of one.
  if (std::all_of(group.begin() + 1, group.end(), isCounterGem)) group.resize(1);
  return group;
}

bool GemListHasPosition(const GemGroup& group, Cell cell) {
  return std::ranges::any_of(group, [cell](Cell listed) { return listed == cell; });
}

}  // namespace tarvo
