/*
 * Paces a computer player and supplies its simpler choices. `AdvanceFrame` counts a timer down and
 * calls `TickAI` when it drops below zero, while the helpers turn the active pair or read the
 * board to suggest a cell or move.
 */
#include "game/board/opponent/base_ai_handler.h"

#include <algorithm>

namespace tarvo {

using enum tarvocore::RelativePosition;
using namespace tarvocore::Constants;

void BaseAIHandler::AdvanceFrame(float deltaTime) {
  if (!AllowAIMovement) return;
  // The timer starts at 0, so the first frame with a pair in play ticks. Overshoot is discarded,
  // so a long frame gives one tick.
  if (myController.IsActiveGemPhase()) currentTimer -= deltaTime;
  if (currentTimer >= 0) return;
  currentTimer = updateInterval;
  TickAI();
}

void BaseAIHandler::ActionPickupGem(tarvocore::RelativePosition orientation) {
  if (const auto& pair = myController.CurrentBoardState.ActiveGemData) pair->RelativePosition = orientation;
}

void BaseAIHandler::ActionPickupRandomGems() {
  constexpr std::array ORIENTATIONS = {north, south, east, west};
  // The product is cut to an index: 0.6 gives 2.4, hence 2, `east`.
  ActionPickupGem(ORIENTATIONS[static_cast<std::size_t>(random.Value() * ORIENTATIONS.size())]);
}

Cell BaseAIHandler::GetLowestAvailableSpace(const GemGrid& grid) {
  Cell lowest{0, GetTopmostGemRow(grid, 0) + 1};
  for (int column = 1; column < BX; ++column) {
    const int row = GetTopmostGemRow(grid, column) + 1;
    if (row < lowest.Row) lowest = {column, row};
  }
  return lowest;
}

AIMove BaseAIHandler::GetBestDiamondMove(const tarvocore::ActiveGemData& pair) const {
  const GemGrid& grid = CurrentBoard();
  const bool isDiamondFirst = pair.ActivePair.First->ColorIndex == DIAMONDINDEX;
  const int otherColor = (isDiamondFirst ? pair.ActivePair.Second : pair.ActivePair.First)->ColorIndex;

  // The fallback stands the diamond on its own partner.
  AIMove best{STARTINGCOLUMN, isDiamondFirst ? south : north};
  std::ptrdiff_t bestCount = 0;
  for (int color = 0; color < NUMCOLORS; ++color) {
    const auto hasColor = [&](Cell cell) {
      const Gem* gem = GemAt(grid, cell);
      return gem && gem->ColorIndex == color;
    };
    // The partner counts as one more gem of its colour.
    const auto gemCount = std::ranges::count_if(ALL_CELLS, hasColor) + (color == otherColor);
    if (gemCount <= bestCount) continue;

    int column = 0;
    while (column < BX && !hasColor({column, GetTopmostGemRow(grid, column)})) {
      ++column;
    }
    if (color == otherColor) {
      best = {STARTINGCOLUMN, isDiamondFirst ? south : north};
    } else if (column < BX) {
      best = {column, isDiamondFirst ? north : south};
    } else {
      // An unreachable colour leaves `bestCount` alone, so a rarer but reachable one can still
      // win.
      continue;
    }
    bestCount = gemCount;
  }
  return best;
}

}  // namespace tarvo
