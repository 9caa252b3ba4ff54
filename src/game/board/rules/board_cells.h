#pragma once

// Questions about the cells of a grid. Columns count from the left and rows from the bottom.

#include <array>
#include <vector>

#include "core/rules/gem.h"

namespace tarvo {

using tarvocore::Gem;
using tarvocore::GemGrid;
using tarvocore::GemPtr;

struct Cell {
  int Column = 0;
  int Row = 0;

  Cell Moved(int columns, int rows) const { return {Column + columns, Row + rows}; }
  /// Right, left, up, down: the order in which explosions spread.
  std::array<Cell, 4> Neighbours() const { return {Moved(1, 0), Moved(-1, 0), Moved(0, 1), Moved(0, -1)}; }
  bool operator==(const Cell&) const = default;
};

/// A cell of a group, with the number of steps by which the search reached it.
struct GroupCell : Cell {
  int Depth = 0;
};

using GemGroup = std::vector<GroupCell>;

/// Every cell, column by column and upward within each: the order of all scans.
inline constexpr auto ALL_CELLS = [] {
  using namespace tarvocore::Constants;
  std::array<Cell, BX * BY> cells;
  for (int i = 0; i < BX * BY; ++i) {
    cells[i] = {i / BY, i % BY};
  }
  return cells;
}();

constexpr bool IsSquareInBoardRange(Cell cell) {
  using namespace tarvocore::Constants;
  return cell.Column >= 0 && cell.Column < BX && cell.Row >= 0 && cell.Row < BY;
}

/// Throws for a cell outside the board.
inline GemPtr& SlotAt(GemGrid& grid, Cell cell) {
  return grid.at(cell.Column).at(cell.Row);
}

/// Null for an empty cell and outside the board.
inline Gem* GemAt(const GemGrid& grid, Cell cell) {
  return IsSquareInBoardRange(cell) ? grid[cell.Column][cell.Row].get() : nullptr;
}

/// Null also for a gem that is marked for removal.
inline Gem* UnmarkedGemAt(const GemGrid& grid, Cell cell) {
  Gem* gem = GemAt(grid, cell);
  return gem && !gem->MarkedForDelete ? gem : nullptr;
}

/// Inside the board, and empty or about to be.
bool IsSpaceAvailable(const GemGrid& grid, Cell cell);
bool IsSpaceInvalidOrFull(const GemGrid& grid, Cell cell);
bool IsSpaceOccupiedAndInBoardRange(const GemGrid& grid, Cell cell);
bool IsSpaceOccupiedByMarkedForDeleteGem(const GemGrid& grid, Cell cell);
/// An unmarked gem of that colour that is no crash gem, counter gem or piece of a power gem.
bool IsNormalGemOfColor(const GemGrid& grid, Cell cell, int color);

/// The row in which a gem let go in that cell comes to rest.
int FindEmptyRowDownFrom(const GemGrid& grid, Cell cell);
/// The same for the nearest cell of the board; -1 when that is taken, or when the cell above the resting one
/// is needed too and is not free.
int GetRowDropIndex(const GemGrid& grid, Cell cell, bool needTwoSpace);
/// How far a gem can go sideways, up to `direction` columns; signed like it.
int FindEmptyColFrom(const GemGrid& grid, Cell cell, int direction);
/// -1 for an empty column.
int GetTopmostGemRow(const GemGrid& grid, int column);
/// The top row when all below it are full.
int GetLowestEmptySpaceInRow(const GemGrid& grid, int column);

/// The cells that burn with `start`, depth first: the gems of that colour connected to it and, if counted,
/// the counter gems beside them. A start that touches no gem of its colour is listed alone.
GemGroup ListExplodableGemsFromSpace(const GemGrid& grid, Cell start, int color, bool countGarbageGems);
bool GemListHasPosition(const GemGroup& group, Cell cell);

}  // namespace tarvo
