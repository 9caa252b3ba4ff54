// Plain gems of one colour that fill a rectangle fuse into a power gem, which then grows and merges.

#include <algorithm>

#include "game/board/rules/puzzle_controller.h"

namespace tarvo {
namespace {

using tarvocore::PowerGemPosition;
using tarvocore::RelativePosition;
using enum RelativePosition;
using namespace tarvocore::Constants;

// Walks the rectangle row by row from its corner: in a 2 by 2 area, i = 3 gives the offset (1, 1).
// The first cell that does not fit ends the search.
bool AreAllNormalGems(const GemGrid& grid, Cell corner, int width, int height, int color) {
  for (int i = 0; i < width * height; ++i) {
    if (!IsNormalGemOfColor(grid, corner.Moved(i % width, i / width), color)) return false;
  }
  return true;
}

bool CheckForPowerGemAt(const GemGrid& grid, Cell corner) {
  const Gem* gem = GemAt(grid, corner);
  return gem && AreAllNormalGems(grid, corner, 2, 2, gem->ColorIndex);
}

bool IsSideways(RelativePosition side) {
  return side == east || side == west;
}

/// The first cell of the column or row that touches that side.
Cell CellBeside(const PowerGem& power, RelativePosition side) {
  // X and Y name the lower left corner, so just east and north need the far edge. A power gem at X
  // 2, Y 3 that is two wide gives (4, 3) for east, and CanGrow scans its strip from there.
  return Beside({side == east ? power.Right() : power.X, side == north ? power.Top() : power.Y}, side);
}

bool CanGrow(const GemGrid& grid, const PowerGem& power, RelativePosition side) {
  const Cell start = CellBeside(power, side);
  return IsSideways(side)
             ? power.Width < MAX_POWERGEM_WIDTH && AreAllNormalGems(grid, start, 1, power.Height, power.Color)
             : power.Height < MAX_POWERGEM_HEIGHT &&
                   AreAllNormalGems(grid, start, power.Width, 1, power.Color);
}

/// The power gem on that side, if the two make one rectangle that is not too large.
PowerGemPtr FindPartner(const GemGrid& grid, const PowerGem& power, RelativePosition side) {
  const Gem* gem = UnmarkedGemAt(grid, CellBeside(power, side));
  if (!gem || gem->ColorIndex != power.Color || !gem->PowerGemRef()) return nullptr;
  const PowerGem& other = *gem->PowerGemRef();
  // Equal Y and Height mean that the two share one full side, so their union is a rectangle as
  // well.
  const bool fits = IsSideways(side) ? other.Y == power.Y && other.Height == power.Height &&
                                           power.Width + other.Width <= MAX_POWERGEM_WIDTH
                                     : other.X == power.X && other.Width == power.Width &&
                                           power.Height + other.Height <= MAX_POWERGEM_HEIGHT;
  return fits ? gem->PowerGemRef() : nullptr;
}

PowerGemPosition PieceAt(const PowerGem& power, Cell cell) {
  using enum PowerGemPosition;
  constexpr PowerGemPosition PIECES[3][3] = {{topLeftCorner, topEdge, topRightCorner},
                                             {leftEdge, center, rightEdge},
                                             {bottomLeftCorner, bottomEdge, bottomRightCorner}};
  // A power gem three wide at X 2 covers columns 2, 3 and 4, which give 0, 1 and 2. One that is
  // two wide has no middle column.
  const int down = cell.Row == power.Top() ? 0 : cell.Row == power.Y ? 2 : 1;
  const int across = cell.Column == power.X ? 0 : cell.Column == power.Right() ? 2 : 1;
  return PIECES[down][across];
}

}  // namespace

// Extension comes before combining because a power gem that has just grown may now match its
// neighbour's height or width, and can then merge in the same call.
void PuzzleController::FormPowerGems(BoardState& board) {
  CheckForPowerGemsOnBoard(board);
  CheckForPowerGemExtensions(board);
  CheckForPowerGemsCombining(board);
}

void PuzzleController::CheckForPowerGemsOnBoard(BoardState& board) {
  for (const Cell cell : ALL_CELLS) {
    if (CheckForPowerGemAt(board.Board, cell)) MakeNewPowerGem(board, cell, 2, 2);
  }
}

void PuzzleController::CheckForPowerGemExtensions(BoardState& board) {
  for (const auto& power : board.PowerGems) {
    // Each side is tested after the growth on the sides before it. A 2 by 2 power gem that grew
    // west is three wide, so north now needs three plain gems.
    for (const auto side : {west, east, north, south}) {
      if (CanGrow(board.Board, *power, side)) ExtendPowerGem(board, power, side);
    }
  }
}

void PuzzleController::CheckForPowerGemsCombining(BoardState& board) {
  // Makes one merge per scan: CombinePowerGems erases from the list that these loops walk, so the
  // scan has to stop at once and start over. Each merge shortens the list by one, which ends the
  // outer loop.
  const auto combineOnePair = [&] {
    for (const auto& power : board.PowerGems) {
      for (const auto side : {west, east, north, south}) {
        if (auto partner = FindPartner(board.Board, *power, side)) {
          CombinePowerGems(board, power, std::move(partner), IsSideways(side));
          return true;
        }
      }
    }
    return false;
  };
  while (combineOnePair()) {
  }
}

// The corner must hold a gem, as it is dereferenced untested; CheckForPowerGemAt has made sure of
// that.
void PuzzleController::MakeNewPowerGem(BoardState& board, Cell corner, int width, int height) {
  board.PowerGems.push_back(GeneratePowerGem(corner, width, height, GemAt(board.Board, corner)->ColorIndex));
  AssignPiecesToPowerGem(board, board.PowerGems.back());
}

PowerGemPtr PuzzleController::GeneratePowerGem(Cell corner, int width, int height, int color) {
  return std::make_shared<PowerGem>(powerGemID++, corner.Column, corner.Row, width, height, color);
}

void PuzzleController::ExtendPowerGem(BoardState& board, const PowerGemPtr& powerGem, RelativePosition side) {
  ++(IsSideways(side) ? powerGem->Width : powerGem->Height);
  if (side == west) --powerGem->X;
  if (side == south) --powerGem->Y;
  AssignPiecesToPowerGem(board, powerGem);
  // What the computer only considers makes no sound.
  if (&board == &CurrentBoardState) host.PlayGemAudio(BoardCue::PowerGemCreated);
}

// Both pointers are taken by value. The caller passes a reference into board.PowerGems, and the
// erase below could change or destroy the element behind it.
void PuzzleController::CombinePowerGems(BoardState& board, PowerGemPtr kept, PowerGemPtr absorbed,
                                        bool isCombiningAlongX) {
  if (isCombiningAlongX) {
    kept->Width += absorbed->Width;
    // With kept at X 2 and absorbed at X 0, both two wide, the result starts at X 0 and is four
    // wide.
    kept->X = std::min(kept->X, absorbed->X);
  } else {
    kept->Height += absorbed->Height;
    kept->Y = std::min(kept->Y, absorbed->Y);
  }
  absorbed->isSilentRemoval = true;
  std::erase(board.PowerGems, absorbed);
  AssignPiecesToPowerGem(board, kept);
}

// Creation, growth and merging end here once the new size is set. The whole rectangle is assigned
// again because old pieces change too: the right edge of a two wide gem is a middle piece when it
// is three wide. A gem must stand in each of its cells.
void PuzzleController::AssignPiecesToPowerGem(BoardState& board, const PowerGemPtr& powerGem) {
  for (const Cell cell : CellsOf(*powerGem)) {
    Gem& gem = *GemAt(board.Board, cell);
    gem.SetPowerGemRef(powerGem);
    gem.PowerGemPiece = PieceAt(*powerGem, cell);
  }
  host.AddAbilitiesToPowerGem(*powerGem);
}

}  // namespace tarvo
