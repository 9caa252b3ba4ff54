/*
 * Carries the tally of one explosion step between peers, checks that a board could have produced
 * it, and turns it into counter gems and skill charge. A tally is filled through CountsOf or
 * ReadFrom, must then pass IsPossible, and is scored last, with ExplosionParams set. The order
 * matters because scoring uses the chain count and the number of colours as table indices. Sending
 * and reading share the same field tables, so the two directions stay in step.
 */
#include "core/rules/explosion_chain_info.h"

#include <fmt/format.h>

#include <algorithm>
#include <bitset>
#include <cmath>

#include "core/data/constants.h"
#include "core/data/garbage_drop_settings.h"
#include "core/net/packet.h"
#include "core/rules/gem_color_code.h"

namespace tarvocore {
namespace {

constexpr int BOARD_CELLS = Constants::BX * Constants::BY;
constexpr int SMALLEST_POWER_GEM_SIDE = 2;

/// In the order in which they travel.
constexpr int ExplosionGemCounts::*GEM_KINDS[] = {
    &ExplosionGemCounts::NormalGemCount, &ExplosionGemCounts::CrashGemCount,
    &ExplosionGemCounts::GarbageGemCount, &ExplosionGemCounts::PowerGemPiecesCount};
// This order is part of the message format as well: changing it breaks the exchange with peers
// that use another.
constexpr int PowerGemExplosionData::*POWER_GEM_FIELDS[] = {
    &PowerGemExplosionData::color, &PowerGemExplosionData::width, &PowerGemExplosionData::height,
    &PowerGemExplosionData::posX, &PowerGemExplosionData::posY};

void PushFields(Packet& packet, const auto& record, const auto& fields) {
  for (const auto field : fields) {
    packet.Push(record.*field);
  }
}

void PopFields(Packet& packet, auto& record, const auto& fields) {
  for (const auto field : fields) {
    record.*field = packet.PopInt32();
  }
}

bool InRange(int value, int lowest, int highest) {
  return value >= lowest && value <= highest;
}

/// Takes `count` out of `available`; false when it is negative or more than there is.
bool Take(int count, int& available) {
  if (!InRange(count, 0, available)) return false;
  available -= count;
  return true;
}

// The four totals share one budget of cells, and within each kind the colours share that kind's
// total. With 5 normal gems, colours of 3 and 2 pass, while 3 and 3 fail because only 2 are left.
// Colours that add up to less than the total are accepted.
bool CountsFitBoard(const ExplosionChainInfo& summary) {
  int freeCells = BOARD_CELLS;
  for (const auto kind : GEM_KINDS) {
    int unassigned = summary.TotalGemCounts.*kind;
    if (!Take(unassigned, freeCells)) return false;
    for (const auto& [key, counts] : summary.ExplosionByColor) {
      // The diamond key is allowed here, unlike in the list of power gems, which takes real
      // colours only.
      if (!InRange(key, 0, Constants::DIAMONDINDEX) || !Take(counts.*kind, unassigned)) return false;
    }
  }
  return true;
}

bool LiesOnBoard(const PowerGemExplosionData& gem) {
  // The size is checked before the position, so the upper bounds for posX and posY can't be
  // negative. A gem of width 2 may start no further than column BX - 2.
  return InRange(gem.width, SMALLEST_POWER_GEM_SIDE, Constants::BX) &&
         InRange(gem.height, SMALLEST_POWER_GEM_SIDE, Constants::BY) &&
         InRange(gem.posX, 0, Constants::BX - gem.width) && InRange(gem.posY, 0, Constants::BY - gem.height);
}

// Listed power gems must fit into the total of pieces and must not overlap.
bool PowerGemsFitBoard(const ExplosionChainInfo& summary) {
  int unassignedPieces = summary.TotalGemCounts.PowerGemPiecesCount;
  std::bitset<BOARD_CELLS> covered;
  for (const PowerGemExplosionData& gem : summary.AbilityPowerGemPieces) {
    // Has to come first: it bounds the product below and keeps the bitset index, which is not
    // checked, inside the board.
    if (!InRange(gem.color, 0, Constants::NUMCOLORS - 1) || !LiesOnBoard(gem)) return false;
    if (!Take(gem.width * gem.height, unassignedPieces)) return false;
    for (int column = gem.posX; column < gem.posX + gem.width; ++column) {
      for (int row = gem.posY; row < gem.posY + gem.height; ++row) {
        // Cells are numbered column by column, so each has its own bit; a bit already set means
        // that two gems claim the same cell.
        if (covered[column * Constants::BY + row]) return false;
        covered.set(column * Constants::BY + row);
      }
    }
  }
  return true;
}

}  // namespace

// Keeping ChainCount lets the next step of the same chain count on. ExplosionParams is kept in
// either case.
void ExplosionChainInfo::Clear(bool clearChainCount) {
  if (clearChainCount) ChainCount = 0;
  IsDiamondCrash = false;
  TotalGemCounts = {};
  ExplosionByColor.clear();
  AbilityPowerGemPieces.clear();
}

// The reference points into a vector, so a later call that adds a key may invalidate it.
ExplosionGemCounts& ExplosionChainInfo::CountsOf(int colorKey) {
  for (auto& [key, counts] : ExplosionByColor) {
    if (key == colorKey) return counts;
  }
  return ExplosionByColor.emplace_back(colorKey, ExplosionGemCounts{}).second;
}

const ExplosionGemCounts* ExplosionChainInfo::FindCounts(int colorKey) const {
  for (const auto& [key, counts] : ExplosionByColor) {
    if (key == colorKey) return &counts;
  }
  return nullptr;
}

int ExplosionChainInfo::ExplosionColorCount() const {
  // The diamond key is no real colour: keys 0, 2 and DIAMONDINDEX make two colours.
  return static_cast<int>(ExplosionByColor.size()) - (FindCounts(Constants::DIAMONDINDEX) ? 1 : 0);
}

void ExplosionChainInfo::SerializeForMessage(Packet& packet) const {
  packet.Push(ChainCount);
  packet.Push(IsDiamondCrash);
  PushFields(packet, TotalGemCounts, GEM_KINDS);
  packet.Push(static_cast<int>(ExplosionByColor.size()));
  for (const auto& [key, counts] : ExplosionByColor) {
    PushFields(packet, counts, GEM_KINDS);
    // The key follows its counts, and ReadFrom takes them in that order.
    packet.Push(key);
  }
  packet.Push(static_cast<int>(AbilityPowerGemPieces.size()));
  for (const PowerGemExplosionData& gem : AbilityPowerGemPieces) {
    PushFields(packet, gem, POWER_GEM_FIELDS);
  }
}

// However many entries the peer announces, each loop ends with the message.
void ExplosionChainInfo::ReadFrom(Packet& packet) {
  ChainCount = packet.PopInt32();
  IsDiamondCrash = packet.PopBool();
  PopFields(packet, TotalGemCounts, GEM_KINDS);
  // A count of zero or less reads as no entries.
  for (int left = packet.PopInt32(); left > 0; --left) {
    ExplosionGemCounts counts;
    PopFields(packet, counts, GEM_KINDS);
    const int key = packet.PopInt32();
    // A repeated key would raise the number of colours, and with it the colour factor, while
    // FindCounts would see only its first entry.
    if (FindCounts(key)) throw PacketError(fmt::format("Colour key {} repeats", key));
    ExplosionByColor.emplace_back(key, counts);
  }
  for (int left = packet.PopInt32(); left > 0; --left) {
    PowerGemExplosionData gem;
    PopFields(packet, gem, POWER_GEM_FIELDS);
    AbilityPowerGemPieces.push_back(gem);
  }
}

bool ExplosionChainInfo::IsPossible() const {
  // A chain count of at least 1 keeps the index into ChainBonus from going negative.
  return InRange(ChainCount, 1, BOARD_CELLS) && CountsFitBoard(*this) && PowerGemsFitBoard(*this);
}

// Power gem pieces are scored as one pool, whatever gems they came from: 9 pieces give side 3, and
// 6 give side 2. If IgnoreCubeDimension is 2, side 3 leaves a cube of 1 and side 2 leaves none.
// Only the power part is truncated here; the other terms keep their fractions. The count of pieces
// must not be negative, because of the square root.
float ExplosionChainInfo::CalculateBaseDropValue(const ExplosionGemCounts& counts) const {
  const GarbageDropSettings& settings = *ExplosionParams;
  const auto pieces = static_cast<float>(counts.PowerGemPiecesCount);
  const int side = static_cast<int>(std::sqrt(pieces));
  const auto cube = static_cast<float>(std::max(side - settings.IgnoreCubeDimension, 0));
  const float power =
      std::trunc(pieces * settings.PowerGemBaseMultiplier + cube * settings.PowerGemCubeMultiplier * pieces);
  return static_cast<float>(counts.NormalGemCount) * settings.NormalGemValue +
         static_cast<float>(counts.CrashGemCount) * settings.CrashGemValue +
         static_cast<float>(counts.GarbageGemCount) * settings.GarbageGemValue + power;
}

ExplosionChainInfo::Yield ExplosionChainInfo::CalculateTotalExplosionChain() const {
  const GarbageDropSettings& settings = *ExplosionParams;
  const int gems = TotalGemCounts.NormalGemCount + TotalGemCounts.PowerGemPiecesCount;
  // The first gem doesn't count towards a group: with a group size of 3, 7 gems make 2 groups and
  // 3 gems make none. The size must not be 0.
  const int groups = std::max(gems - 1, 0) / settings.TotalBonusGroupSize;
  const float groupBonus = std::trunc(settings.TotalBonusGroupValue * static_cast<float>(groups));

  const int lastChainBonus = static_cast<int>(settings.ChainBonus.size()) - 1;
  const auto chainBonus =
      static_cast<float>(settings.ChainBonus.at(std::min(ChainCount - 1, lastChainBonus)));

  const int colors = ExplosionColorCount();
  // When only the diamond key is present there is no colour to look up, so the factor is neutral.
  const float colorFactor = colors > 0 ? settings.ColorMultiplier.at(colors - 1) : 1;

  const float amount = colorFactor * (groupBonus + CalculateBaseDropValue(TotalGemCounts) + chainBonus);
  // The amount loses its fraction before the diamond modifier is applied: 5.9 with a modifier of 2
  // gives 10, not 11.
  return {.Amount = ApplyDiamondModifier(static_cast<int>(amount)),
          .Counter = IsDiamondCrash ? settings.DiamondGarbageCooldown : settings.NormalGarbageCooldown};
}

int ExplosionChainInfo::CalculateColorExplosionChain(int color) const {
  const ExplosionGemCounts* counts =
      color == static_cast<int>(GemColorCode::N) ? &TotalGemCounts : FindCounts(color);
  // A colour that did not explode earns nothing.
  return counts ? ApplyDiamondModifier(static_cast<int>(CalculateBaseDropValue(*counts))) : 0;
}

int ExplosionChainInfo::CalculateNormalSkillGemOutput() const {
  ExplosionGemCounts counts = TotalGemCounts;
  for (const PowerGemExplosionData& gem : AbilityPowerGemPieces) {
    // Works on a copy, so the tally is unchanged. From 10 pieces, a listed gem of 2 by 3 leaves 4.
    // IsPossible guarantees that this never drops below zero.
    counts.PowerGemPiecesCount -= gem.width * gem.height;
  }
  return static_cast<int>(CalculateBaseDropValue(counts));
}

int ExplosionChainInfo::ApplyDiamondModifier(int amount) const {
  if (!IsDiamondCrash) return amount;
  // The modifier is used as a plain factor, so 0.5 halves the amount: 7 becomes 3, as the fraction
  // is dropped.
  return static_cast<int>(static_cast<float>(amount) * ExplosionParams->DiamondModifierPercentage);
}

}  // namespace tarvocore
