/*
 * Places the falling pair by the first gem's cell and derives the second gem's cell from the
 * relative position, so moving or turning the pair changes just those two values.
 */
#include "core/rules/active_gem_data.h"

#include <algorithm>

namespace tarvocore {

using enum RelativePosition;

ActiveGemData::ActiveGemData(GemPair pair) : ActivePair(std::move(pair)) {
  // Also gives RelativePosition and UseSecondaryPosition their first values, as neither has an
  // initialiser.
  ResetPosition();
}

// Leaves the gems and ActiveGemState as they are.
void ActiveGemData::ResetPosition() {
  RelativePosition = north;
  GridIndex = {Constants::STARTINGCOLUMN, Constants::STARTINGROW};
  PositionWithinCell = {};
  PositionWithinCellSecondary = {};
  UseSecondaryPosition = SecondaryAnimation::None;
}

int ActiveGemData::GetSecondPieceColumn() const {
  if (RelativePosition == east) return GridIndex.x() + 1;
  if (RelativePosition == west) return GridIndex.x() - 1;
  return GridIndex.x();
}

int ActiveGemData::GetSecondPieceRow() const {
  if (RelativePosition == north) return GridIndex.y() + 1;
  if (RelativePosition == south) return GridIndex.y() - 1;
  return GridIndex.y();
}

int ActiveGemData::GetLowestRowOccupied() const {
  return std::min(GetFirstPieceRow(), GetSecondPieceRow());
}

float ActiveGemData::CalculateYByRelativePosition() const {
  // 1 for north, -1 for south, 0 for either side.
  return static_cast<float>(GetSecondPieceRow() - GetFirstPieceRow());
}

}  // namespace tarvocore
