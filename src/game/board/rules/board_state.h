#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/net/packet.h"
#include "core/rules/active_gem_data.h"
#include "core/rules/power_gem.h"
#include "game/board/rules/board_cells.h"

namespace tarvo {

using tarvocore::PowerGem;
using tarvocore::PowerGemPtr;

/// One player's board as this device simulates it. Its `PuzzleController` owns it and alone writes it during
/// play; the view and the computer player read it.
struct BoardState {
  /// In the whole-board message: an empty cell, and a gem that belongs to no power gem.
  static constexpr int EMPTYINTID = -1;
  static constexpr std::int16_t NOPOWERGEMINTID = -2;

  /// Grid and power gems for look-ahead, sharing nothing with this board. It has no pairs.
  BoardState DeepCopy() const;
  GemGrid DeepCopyBoard(const std::map<const PowerGem*, PowerGemPtr>& copies) const;

  static int GetTopmostRowInColumn(const GemGrid& grid, int column) { return GetTopmostGemRow(grid, column); }

  static tarvocore::PacketPtr ConvertBoardToPacket(const GemGrid& grid, tarvocore::MessageCode code);
  /// The body comes from the other player. Where it is short or out of range, that is logged and the rest of
  /// the grid stays empty.
  static GemGrid PacketToBoard(tarvocore::Packet& packet);

  GemGrid Board;
  /// The pair under control: a new record for each pair, and null until the second has been dealt.
  std::shared_ptr<tarvocore::ActiveGemData> ActiveGemData;
  tarvocore::GemPair NextPair;
  /// The second gem of the pair that landed last.
  int LastDroppedGemID = 0;
  /// The counter gems that the referee last said are waiting.
  int GarbageDropCount = 0;
  /// In the order they were made.
  std::vector<PowerGemPtr> PowerGems;
};

inline Cell FirstCell(const tarvocore::ActiveGemData& pair) {
  return {pair.GetFirstPieceColumn(), pair.GetFirstPieceRow()};
}

inline Cell SecondCell(const tarvocore::ActiveGemData& pair) {
  return {pair.GetSecondPieceColumn(), pair.GetSecondPieceRow()};
}

/// The cell that lies in that direction.
Cell Beside(Cell cell, tarvocore::RelativePosition direction);

/// The cells of a power gem's rectangle.
std::vector<Cell> CellsOf(const PowerGem& powerGem);

}  // namespace tarvo
