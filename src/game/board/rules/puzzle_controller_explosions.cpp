// Explosions, the fall into the gaps they leave, and their report to the referee.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/board/rules/puzzle_controller.h"

namespace tarvo {
namespace {

using tarvocore::ExplosionChainInfo;
using tarvocore::ExplosionGemCounts;
using tarvocore::ExplosionType;
using tarvocore::GemType;
using tarvocore::PowerGemPosition;
using namespace tarvocore::Constants;

// Passed as the time step, it runs out every burn timer in one call.
constexpr float FOREVER = std::numeric_limits<float>::max();
constexpr float ALL_THE_WAY = -1;

// Looks at the corner piece alone, which relies on the pieces of a power gem burning together. The
// colour and piece tests catch a corner that now holds some other gem.
bool IsIntact(const GemGrid& grid, const PowerGem& power) {
  const Gem* corner = UnmarkedGemAt(grid, {power.X, power.Y});
  return corner && corner->ColorIndex == power.Color &&
         corner->PowerGemPiece != PowerGemPosition::nonPowerGem;
}

/// The lowest loose gem of the column that has a gap below it, or -1. A power gem carries what lies on it.
int GetDropGemIndex(const GemGrid& grid, int column) {
  bool hasGapBelow = false;
  for (int row = 0; row < BY; ++row) {
    const Gem* gem = UnmarkedGemAt(grid, {column, row});
    if (gem && !gem->PowerGemRef() && hasGapBelow) return row;
    // Only the cell directly below matters. With gems in rows 0 and 2 the answer is 2; if row 2
    // holds a power gem's piece, a loose gem in row 3 rests on it and is not reported.
    hasGapBelow = !gem;
  }
  return -1;
}

// Returns a pointer to a member, so that the caller can raise the same counter in the colour's
// counts and in the totals.
int ExplosionGemCounts::*CounterFor(GemType type) {
  switch (type) {
    case GemType::CrashGem:
    case GemType::DiamondGem:
      return &ExplosionGemCounts::CrashGemCount;
    case GemType::PowerGem:
      return &ExplosionGemCounts::PowerGemPiecesCount;
    case GemType::CounterGem:
      return &ExplosionGemCounts::GarbageGemCount;
    default:
      return &ExplosionGemCounts::NormalGemCount;
  }
}

}  // namespace

ExplosionType PuzzleController::CheckForExplosionsOverBoard(BoardState& board) const {
  // A diamond takes precedence: crash gems are not looked at in the same check and wait for the
  // next one.
  if (CheckForDiamondExplosions(board)) return ExplosionType::Diamond;
  return CheckForCrashExplosions(board) ? ExplosionType::Crash : ExplosionType::None;
}

bool PuzzleController::CheckForDiamondExplosions(BoardState& board) const {
  bool found = false;
  // Colours are collected first and burned after the scan. If one diamond lies on another, burning
  // at once could mark a diamond before its turn, and the colour beneath it would be missed.
  std::vector<int> colors;
  for (const Cell cell : ALL_CELLS) {
    Gem* gem = UnmarkedGemAt(board.Board, cell);
    if (!gem || gem->ColorIndex != DIAMONDINDEX) continue;
    found = true;
    MarkGemForRemoval(*gem, 0, ExplosionType::Diamond);
    if (const Gem* below = GemAt(board.Board, cell.Moved(0, -1))) colors.push_back(below->ColorIndex);
  }
  for (const int color : colors) {
    RemoveAllBlocksOfColor(board, color);
  }
  return found;
}

void PuzzleController::RemoveAllBlocksOfColor(BoardState& board, int color) const {
  for (const Cell cell : ALL_CELLS) {
    Gem* gem = UnmarkedGemAt(board.Board, cell);
    if (gem && gem->ColorIndex == color) MarkGemForRemoval(*gem, 0, ExplosionType::Diamond);
  }
}

bool PuzzleController::CheckForCrashExplosions(BoardState& board) const {
  bool found = false;
  for (const Cell cell : ALL_CELLS) {
    const Gem* gem = UnmarkedGemAt(board.Board, cell);
    if (!gem || !gem->IsCrash) continue;
    const auto group =
        ListExplodableGemsFromSpace(board.Board, cell, gem->ColorIndex, /*countGarbageGems=*/true);
    // A crash gem with nothing to burn beside it stays on the board.
    if (group.size() < 2) continue;
    found = true;
    for (const GroupCell& member : group) {
      RemoveGemAt(board, member, ExplosionType::Crash);
    }
  }
  return found;
}

void PuzzleController::RemoveGemAt(BoardState& board, GroupCell cell, ExplosionType reason) const {
  Gem& gem = *GemAt(board.Board, cell);
  // A power gem burns in one piece, when the fire first reaches it.
  const auto& power = gem.PowerGemRef();
  // Depth 0 means that no fire has reached the power gem yet. If the group meets its pieces at
  // depths 2 and 3, in that order, all of them burn at depth 2.
  if (power && power->Depth == 0) power->Depth = cell.Depth;
  MarkGemForRemoval(gem, power ? power->Depth : cell.Depth, reason);
}

void PuzzleController::MarkGemForRemoval(Gem& gem, int depth, ExplosionType reason) const {
  const float time = static_cast<float>(depth) * tuning.GemExplosionDuration;
  if (gem.MarkedForDelete) {
    // A second fire can only bring the burn forward, and the first reason stands. With a duration
    // of 0.1, depth 3 sets 0.3, and a later depth 1 lowers it to 0.1.
    gem.TimeTillDelete = std::min(gem.TimeTillDelete, time);
    return;
  }
  gem.MarkedForDelete = true;
  gem.TimeTillDelete = time;
  gem.ExplosionReason = reason;
}

int PuzzleController::CheckForGemsToRemove(BoardState& board, float dt) {
  int burning = 0;
  for (const Cell cell : ALL_CELLS) {
    GemPtr& gem = SlotAt(board.Board, cell);
    if (!gem || !gem->MarkedForDelete) continue;
    gem->TimeTillDelete -= dt;
    // Gems marked at depth 0 have no time left to begin with, so they go in the first call.
    if (gem->TimeTillDelete <= 0) {
      gem = nullptr;
    } else {
      ++burning;
    }
  }
  // Power gems leave the list here, so `PrepareExplosionData`, which reads that list, has to run
  // before the burning starts.
  std::erase_if(board.PowerGems,
                [&board](const PowerGemPtr& power) { return !IsIntact(board.Board, *power); });
  return burning;
}

bool PuzzleController::HasFallingGems(const BoardState& board) {
  for (int column = 0; column < BX; ++column) {
    if (GetDropGemIndex(board.Board, column) >= 0) return true;
  }
  return std::ranges::any_of(board.PowerGems,
                             [&board](const auto& power) { return power->CanFall(board.Board); });
}

int PuzzleController::FallStep(int distance, float dt) const {
  // Rounding up gives at least one row for any positive step, however short: at speed 20 and 0.016
  // seconds, 0.32 becomes 1 row. The distance is the upper limit, and a step of zero counts as all
  // the way.
  return dt > 0 ? std::min(distance, static_cast<int>(std::ceil(tuning.StackFallingSpeed * dt))) : distance;
}

bool PuzzleController::DropPowerGem(BoardState& board, float dt) const {
  bool moved = false;
  for (const auto& power : board.PowerGems) {
    const int rows = FallStep(power->CanFallDistance(board.Board), dt);
    power->MovePowerGemDown(rows, board.Board);
    moved |= rows > 0;
  }
  return moved;
}

bool PuzzleController::DropFallingGems(BoardState& board, float dt) const {
  bool moved = false;
  for (int column = 0; column < BX; ++column) {
    const Cell from{column, GetDropGemIndex(board.Board, column)};
    // The index is -1 when nothing in the column can fall. Only one gem for each column moves in a
    // call, so callers repeat it until nothing moves.
    if (from.Row <= 0) continue;
    const int rows = FallStep(from.Row - FindEmptyRowDownFrom(board.Board, from), dt);
    // The target cell is empty, so the swap also clears the old one; with 0 rows the gem swaps
    // with itself.
    std::swap(SlotAt(board.Board, from), SlotAt(board.Board, from.Moved(0, -rows)));
    moved |= rows > 0;
  }
  return moved;
}

void PuzzleController::ProcessModifiedBoard() {
  BoardState& board = CurrentBoardState;
  do {
    // Removal comes first, so gems that were marked before the call burn as well.
    CheckForGemsToRemove(board, FOREVER);
    // Loose gems get their turn only when no power gem moved. Each fall can open room for another,
    // so the loop ends only when a pass moves neither kind.
    while (DropPowerGem(board, ALL_THE_WAY) || DropFallingGems(board, ALL_THE_WAY)) {
    }
    FormPowerGems(board);
  } while (CheckForExplosionsOverBoard(board) != ExplosionType::None);
  host.UpdateStaticGems(board.Board);
}

void PuzzleController::ProcessBoard(BoardState& board) {
  // Power gems form once, before the chain, and not again between its explosions.
  FormPowerGems(board);
  while (CheckForExplosionsOverBoard(board) != ExplosionType::None) {
    CheckForGemsToRemove(board, FOREVER);
    DropPowerGem(board, ALL_THE_WAY);
    DropFallingGems(board, ALL_THE_WAY);
  }
}

// Counts what is marked but not yet burned, so it belongs between the explosion check and
// `CheckForGemsToRemove`.
void PuzzleController::PrepareExplosionData(const BoardState& board, ExplosionChainInfo& info) {
  for (const Cell cell : ALL_CELLS) {
    if (!IsSpaceOccupiedByMarkedForDeleteGem(board.Board, cell)) continue;
    const Gem& gem = *GemAt(board.Board, cell);
    const auto counter = CounterFor(gem.Type());
    // Counter gems are booked under the diamond's index, whatever their own colour.
    ++(info.CountsOf(gem.IsGarbage() ? DIAMONDINDEX : gem.ColorIndex).*counter);
    ++(info.TotalGemCounts.*counter);
    info.IsDiamondCrash |= gem.Type() == GemType::DiamondGem;
  }
  for (const auto& power : board.PowerGems) {
    if (!power->abilities.empty() && IsSpaceOccupiedByMarkedForDeleteGem(board.Board, {power->X, power->Y})) {
      info.AbilityPowerGemPieces.push_back({power->Color, power->Width, power->Height, power->X, power->Y});
    }
  }
}

void PuzzleController::ParseExplosionResultToGameRoom(ExplosionChainInfo& info) {
  // The count goes up before sending, so the report carries the number of the step it describes.
  ++info.ChainCount;
  SendExplosionResult(info);
  // A single entry by colour means that the diamond took no coloured gem with it.
  if (info.IsDiamondCrash && info.ExplosionByColor.size() == 1) host.ShowTechBonusMessage();
  if (info.ChainCount >= 2) host.ShowCrashChainMessage(info.ChainCount);
  // The messages above read these counts, so they are cleared last. The chain count stays for the
  // next step of the turn.
  info.Clear(/*clearChainCount=*/false);
}

void PuzzleController::SendExplosionResult(const ExplosionChainInfo& info) {
  auto packet = tarvocore::Packet::Create(tarvocore::MessageCode::GemExplosionRequest);
  info.SerializeForMessage(*packet);
  host.Send(std::move(packet));
}

}  // namespace tarvo
