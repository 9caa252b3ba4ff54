// What comes to a board from outside: counter gems, stun, the overstack cut and the tutorial's scripted
// boards.

#include <algorithm>

#include "core/rules/game_room.h"
#include "game/board/rules/puzzle_controller.h"

namespace tarvo {
namespace {

using tarvocore::PowerGemPosition;
using namespace tarvocore::Constants;

/// Frees the pieces of a power gem that lie below `row`.
void UnlinkBelow(GemGrid& grid, const PowerGem& power, int row) {
  for (const Cell cell : CellsOf(power)) {
    if (cell.Row < row) GemAt(grid, cell)->SetPowerGemRef(nullptr);
  }
}

/// Lets in the wave whose turn it is, and moves the others up.
void SpawnNextWave(std::vector<CounterGemToPlace>& drop) {
  for (auto& entry : drop) {
    // The test sees the value from before the decrement: an entry with a wait of 0 appears now and
    // drops to -1, and one with a wait of 2 appears on the third call. Later calls only push it
    // further below 0, so no entry appears twice.
    if (entry.SpawnWait-- != 0) continue;
    entry.Gem = std::make_shared<Gem>(entry.GemID, entry.Color, false, PowerGemPosition::nonPowerGem,
                                      entry.CoolDownCount);
    entry.Y = STARTINGROW;
  }
}

}  // namespace

// Fixes every landing cell before anything falls, so `MoveDownCounterGems` needs no collision
// test. Drops for the same column stack in the order of the list.
void PuzzleController::GenerateCounterGemsToDrop(std::span<const tarvocore::GarbageDrop> drops) {
  CounterGemsToPlace.clear();
  std::array<int, BX> landingRows;
  for (int column = 0; column < BX; ++column) {
    landingRows[column] = FindEmptyRowDownFrom(CurrentBoardState.Board, {column, BY});
  }
  for (const auto& drop : drops) {
    int& row = landingRows.at(drop.Col);
    // A column with no room left gets no entry, so its surplus drops vanish.
    if (row >= BY) continue;
    // Taking the row also raises it for the next drop: if column 2 is free from row 3, its first
    // two drops get rows 3 and 4. The drop's own `Row` is the number of its wave, not a cell.
    CounterGemsToPlace.push_back({.GemID = drop.GemID,
                                  .FinalCol = drop.Col,
                                  .FinalRow = row++,
                                  .Color = drop.Color,
                                  .CoolDownCount = drop.Cooldown,
                                  .SpawnWait = drop.Row});
  }
}

bool PuzzleController::MoveDownCounterGems(BoardState& board, float dt) {
  // The call that lands the last gem still returns true; the end is reported on the call after it.
  if (CounterGemsToPlace.empty()) return false;
  bool landed = false;
  float highest = 0;
  for (auto& entry : CounterGemsToPlace) {
    if (!entry.Gem) continue;
    entry.Y -= tuning.GarbageFallSpeed * dt;
    if (entry.Y < static_cast<float>(entry.FinalRow)) {
      // The move leaves `entry.Gem` null, which is how the clean-up below recognises a landed gem.
      SlotAt(board.Board, {entry.FinalCol, entry.FinalRow}) = std::move(entry.Gem);
      landed = true;
    } else {
      highest = std::max(highest, entry.Y);
    }
  }
  if (landed) host.PlayGemAudio(BoardCue::GarbageGemTouchDown);
  // An entry that still waits has no gem either, so the wait must be below 0 as well.
  std::erase_if(CounterGemsToPlace, [](const auto& entry) { return !entry.Gem && entry.SpawnWait < 0; });
  // A new wave enters at the starting row, so it is held back until the highest falling gem has
  // left that row. With nothing in the air `highest` stays 0 and does not hold it back.
  if (highest < STARTINGROW) SpawnNextWave(CounterGemsToPlace);
  // Waves still to come keep the drop going, even after a wave that was all for full columns.
  return true;
}

void PuzzleController::DecrementExistingCounterGems(GemGrid& grid) {
  for (const Cell cell : ALL_CELLS) {
    Gem* gem = UnmarkedGemAt(grid, cell);
    if (gem && gem->IsGarbage()) --gem->GarbageCounter;
  }
}

void PuzzleController::PowerToGarbage(int turnsToStun) {
  turnsToStunFor = std::min(turnsToStunFor + turnsToStun, MAX_GARBAGE_TURNS);
}

void PuzzleController::IncrementGarbageGems(int turnIncreaseValue) {
  for (const Cell cell : ALL_CELLS) {
    Gem* gem = GemAt(CurrentBoardState.Board, cell);
    if (!gem || !gem->IsGarbage()) continue;
    gem->GarbageCounter = std::min(gem->GarbageCounter + turnIncreaseValue, MAX_GARBAGE_TURNS);
  }
}

void PuzzleController::ConvertPowerToGarbage(int turnsToBeGarbage) {
  // The board's list is emptied first, while the temporary keeps each power gem alive as its
  // pieces let go of it.
  for (const auto& power : std::exchange(CurrentBoardState.PowerGems, {})) {
    power->isStunned = true;
    for (const Cell cell : CellsOf(*power)) {
      Gem& gem = *GemAt(CurrentBoardState.Board, cell);
      gem.SetPowerGemRef(nullptr);
      gem.GarbageCounter = turnsToBeGarbage;
      // A piece that was already marked to burn is spared and stays as a counter gem.
      gem.MarkedForDelete = false;
    }
  }
}

bool PuzzleController::IsCurrentBoardFilled() const {
  // Only the cell where pairs start counts; other columns may be full to the top.
  return GemAt(CurrentBoardState.Board, {STARTINGCOLUMN, STARTINGROW});
}

int PuzzleController::OverstackRows() const {
  return std::clamp(tuning.BoardClearRowCount, 0, BY);
}

void PuzzleController::ClearOverstackedBoard() {
  if (!std::exchange(isOverstackCutDue, false)) return;
  const int split = OverstackRows();
  // The loop runs over a copy, because erasing from the list would upset the iteration.
  for (const auto& power : std::vector(CurrentBoardState.PowerGems)) {
    // This is the height left above the cut: with a split of 4, a gem at row 3 that is 3 high
    // keeps 3 + 3 - 4 = 2 rows. If that is below the minimum, the whole gem dissolves, and its
    // upper pieces stay as loose gems.
    if (power->Y + power->Height - split < MIN_POWERGEM_HEIGHT) {
      UnlinkBelow(CurrentBoardState.Board, *power, BY);
      std::erase(CurrentBoardState.PowerGems, power);
    } else if (power->Y < split) {
      SplitPowerGem(*power, split);
    }
  }
}

void PuzzleController::SplitPowerGem(PowerGem& powerGem, int splitHeight) {
  // The pieces must be freed while the rectangle still has its old size, and the height must be
  // cut before `Y` changes. From row 1 and height 5, a split at 3 takes off 2 rows and leaves row
  // 3 and height 3.
  UnlinkBelow(CurrentBoardState.Board, powerGem, splitHeight);
  powerGem.Height -= splitHeight - powerGem.Y;
  powerGem.Y = splitHeight;
  // A charge that needed the full height may not fit the smaller gem, so the marks are worked out
  // afresh.
  powerGem.abilities.clear();
  host.AddAbilitiesToPowerGem(powerGem);
}

void PuzzleController::SetupBoardForTutorial(const std::vector<std::vector<int>>& rows) {
  tarvocore::GameRoom* referee = host.TutorialReferee();
  if (!referee) return;
  for (const auto& row : rows) {
    SlotAt(CurrentBoardState.Board, {row.at(gemCol), row.at(gemRow)}) =
        row.at(gemIsCrash) == 1 ? referee->GetGem(row.at(gemColor), true, PowerGemPosition::nonPowerGem)
                                : referee->GetGarbageGem(row.at(gemColor), row.at(gemGarbageCounter));
  }
  // A power gem that has lost a piece to the script is a rectangle no more.
  std::erase_if(CurrentBoardState.PowerGems, [&grid = CurrentBoardState.Board](const PowerGemPtr& power) {
    const auto isPiece = [&](Cell cell) { return GemAt(grid, cell)->PowerGemRef() == power; };
    if (std::ranges::all_of(CellsOf(*power), isPiece)) return false;
    // The pieces that are left must let go too, or they would still refer to a power gem that the
    // board no longer lists.
    UnlinkBelow(grid, *power, BY);
    return true;
  });
}

}  // namespace tarvo
