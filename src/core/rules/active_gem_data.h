#pragma once

#include "core/rules/gem.h"
#include "core/utils/pair.h"

namespace tarvocore {

/// Where the second gem of a pair lies from the first.
enum class RelativePosition { north, east, south, west, count };

/// Which gem of a pair, if any, is finishing its fall alone.
enum class SecondaryAnimation { None, FirstGem, SecondGem };

enum class ActiveGemState { Active, Hidden, Inactive };

/// The falling pair under a player's control. Its gems enter the board's grid only when it lands.
struct ActiveGemData {
  explicit ActiveGemData(GemPair pair);

  /// Puts the pair upright at the place where pairs enter the board.
  void ResetPosition();

  int GetFirstPieceColumn() const { return GridIndex.x(); }
  int GetFirstPieceRow() const { return GridIndex.y(); }
  int GetSecondPieceColumn() const;
  int GetSecondPieceRow() const;
  int GetLowestRowOccupied() const;

  /// The second gem's height above the first, in rows.
  float CalculateYByRelativePosition() const;

  GemPair ActivePair;
  tarvocore::RelativePosition RelativePosition;
  Pair<float, float> PositionWithinCell;  ///< Sideways slide, and the fraction of a row already fallen.
  Pair<float, float> PositionWithinCellSecondary;  ///< The same for a gem that falls alone.
  SecondaryAnimation UseSecondaryPosition;
  Pair<int, int> GridIndex;  ///< The first gem's cell.
  tarvocore::ActiveGemState ActiveGemState = tarvocore::ActiveGemState::Active;
};

}  // namespace tarvocore
