/*
 * Copies a board for look-ahead, and turns a grid into a message and back. Several gems share one
 * power gem, so both jobs rebuild that sharing: the copy maps each old power gem to its new one,
 * and the reader maps each ID to the first record seen. Writer and reader walk the cells in the
 * same order with the same field widths, so a change to one needs its match in the other.
 */
#include "game/board/rules/board_state.h"

#include <stdexcept>

#include "core/utils/debug_log.h"

namespace tarvo {
namespace {

using tarvocore::Packet;
using tarvocore::PowerGemPosition;
using namespace tarvocore::Constants;

void PushShorts(Packet& packet, std::initializer_list<int> values) {
  for (const int value : values) {
    packet.Push(static_cast<std::int16_t>(value));
  }
}

int PopShortWithin(Packet& packet, int min, int max) {
  const int value = packet.PopInt16();
  if (value < min || value > max) throw std::out_of_range("The board holds a value that is out of range");
  return value;
}

bool Covers(const PowerGem& powerGem, Cell cell) {
  return cell.Column >= powerGem.X && cell.Column <= powerGem.Right() && cell.Row >= powerGem.Y &&
         cell.Row <= powerGem.Top();
}

PowerGemPtr PopPowerGem(Packet& packet, int id, int color) {
  // Later bounds depend on the position just read, which keeps the rectangle on the board: at x =
  // BX - 2 only a width of 2 passes.
  const int x = PopShortWithin(packet, 0, BX - 2);
  const int y = PopShortWithin(packet, 0, BY - 2);
  const int width = PopShortWithin(packet, 2, BX - x);
  const int height = PopShortWithin(packet, 2, std::min(BY - y, MAX_POWERGEM_HEIGHT));
  return std::make_shared<PowerGem>(id, x, y, width, height, color);
}

GemPtr PopGem(Packet& packet, Cell cell, std::map<int, PowerGemPtr>& powerGems) {
  const int id = packet.PopInt32();
  if (id == BoardState::EMPTYINTID) return nullptr;
  const int color = PopShortWithin(packet, 0, DIAMONDINDEX);
  const bool isCrash = packet.PopBool();
  const auto piece = PowerGemPosition{PopShortWithin(packet, 0, static_cast<int>(PowerGemPosition::center))};
  const int counter = PopShortWithin(packet, 0, INT16_MAX);
  auto gem = std::make_shared<Gem>(id, color, isCrash, piece, counter);

  const int powerGemID = packet.PopInt16();
  PowerGemPtr link;
  if (powerGemID != BoardState::NOPOWERGEMINTID) {
    // PopPowerGem runs even for a known ID, because each piece carries the full record and its
    // bytes must be consumed. try_emplace then keeps the first record, so all pieces share one
    // object.
    link = powerGems.try_emplace(powerGemID, PopPowerGem(packet, powerGemID, color)).first->second;
    // The cell is tested against the first record with this ID, even if the piece's own record
    // differs.
    if (color == DIAMONDINDEX || !Covers(*link, cell))
      throw std::out_of_range("A power gem does not fit its cell");
  }
  gem->SetPowerGemRef(std::move(link));
  return gem;
}

}  // namespace

BoardState BoardState::DeepCopy() const {
  BoardState copy{.LastDroppedGemID = -1, .GarbageDropCount = GarbageDropCount};
  std::map<const PowerGem*, PowerGemPtr> copies;
  // Done before the grid is copied, so that each gem can look up the copy of its power gem.
  for (const auto& powerGem : PowerGems) {
    copies[powerGem.get()] = copy.PowerGems.emplace_back(powerGem->DeepCopy());
  }
  copy.Board = DeepCopyBoard(copies);
  return copy;
}

GemGrid BoardState::DeepCopyBoard(const std::map<const PowerGem*, PowerGemPtr>& copies) const {
  GemGrid grid;
  for (const Cell cell : ALL_CELLS) {
    const Gem* gem = GemAt(Board, cell);
    if (!gem) continue;
    const auto link = copies.find(gem->PowerGemRef().get());
    GemPtr& copy = SlotAt(grid, cell) = gem->DeepCopy();
    // A power gem that is not in the map becomes null, so that no copied gem points back at the
    // live board.
    copy->SetPowerGemRef(link == copies.end() ? nullptr : link->second);
  }
  return grid;
}

tarvocore::PacketPtr BoardState::ConvertBoardToPacket(const GemGrid& grid, tarvocore::MessageCode code) {
  auto packet = Packet::Create(code);
  for (const Cell cell : ALL_CELLS) {
    const Gem* gem = GemAt(grid, cell);
    packet->Push(gem ? gem->GemID : EMPTYINTID);
    // An empty cell is its ID alone, so cells differ in length.
    if (!gem) continue;
    PushShorts(*packet, {gem->ColorIndex});
    packet->Push(gem->IsCrash);
    PushShorts(*packet, {static_cast<int>(gem->PowerGemPiece), gem->GarbageCounter});
    if (const auto& power = gem->PowerGemRef()) {
      PushShorts(*packet, {power->ID, power->X, power->Y, power->Width, power->Height});
    } else {
      packet->Push(NOPOWERGEMINTID);
    }
  }
  return packet;
}

GemGrid BoardState::PacketToBoard(Packet& packet) {
  GemGrid grid;
  std::map<int, PowerGemPtr> powerGems;
  try {
    for (const Cell cell : ALL_CELLS) {
      SlotAt(grid, cell) = PopGem(packet, cell, powerGems);
    }
  } catch (const std::out_of_range& damage) {
    // After a bad cell the start of the next one is unknown, so reading ends here. The cells read
    // before it are kept.
    tarvocore::DebugLog::WriteLine(damage.what());
  }
  return grid;
}

Cell Beside(Cell cell, tarvocore::RelativePosition direction) {
  using enum tarvocore::RelativePosition;
  // The comparisons count as 0 or 1: west gives (-1, 0) and north gives (0, 1).
  return cell.Moved((direction == east) - (direction == west), (direction == north) - (direction == south));
}

std::vector<Cell> CellsOf(const PowerGem& powerGem) {
  std::vector<Cell> cells;
  for (int column = powerGem.X; column <= powerGem.Right(); ++column) {
    for (int row = powerGem.Y; row <= powerGem.Top(); ++row) {
      cells.push_back({column, row});
    }
  }
  return cells;
}

}  // namespace tarvo
