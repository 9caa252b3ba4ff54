#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/constants.h"
#include "core/utils/pair.h"

namespace tarvocore {

struct PowerGem;

enum class GemType { None, NormalGem, CrashGem, PowerGem, CounterGem, DiamondGem, PlagueGem };

/// Which piece of its power gem a gem is.
enum class PowerGemPosition {
  nonPowerGem,
  topRightCorner,
  bottomRightCorner,
  bottomLeftCorner,
  topLeftCorner,
  topEdge,
  rightEdge,
  bottomEdge,
  leftEdge,
  center,
};

/// Why a gem is being removed.
enum class ExplosionType { None, Crash, Diamond };

class Gem;

/// Gems are shared by identity between a board, its falling pair and their views.
using GemPtr = std::shared_ptr<Gem>;
using GemPair = Pair<GemPtr, GemPtr>;

/// A board's cells by column, then row; row 0 is the bottom and an empty cell is null.
using GemGrid = std::array<std::array<GemPtr, Constants::BY>, Constants::BX>;

/// The gem in one cell of a board.
class Gem {
 public:
  Gem(int gemID, int colorIndex, bool isCrash, PowerGemPosition piece, int counter);

  /// Makes this an unmarked gem of the given kind. A diamond is never a crash gem.
  void ConstructorSet(int colorIndex, int counter, PowerGemPosition piece, bool isCrash);

  const std::shared_ptr<PowerGem>& PowerGemRef() const { return powerGemRef; }
  /// Clearing the link also clears the piece.
  void SetPowerGemRef(std::shared_ptr<PowerGem> powerGem);

  bool IsGarbage() const { return GarbageCounter > 0; }
  GemType Type() const;

  /// Whether the two would play alike; ids are not compared.
  bool Equals(const Gem& other) const;

  /// An unmarked copy with the same id and piece but no link to a power gem.
  GemPtr DeepCopy() const;

  bool IsPowerGemRight() const;
  bool IsPowerGemLeft() const;
  bool IsPowerGemTop() const;
  bool IsPowerGemBottom() const;

  /// Appends one byte each for colour, crash flag, piece and counter.
  void ToBytes(std::vector<uint8_t>& output) const;

  int GemID = 0;
  int ColorIndex = 0;  ///< 0 to 3, or `Constants::DIAMONDINDEX`.
  bool IsCrash = false;
  int GarbageCounter = 0;  ///< Turns until a counter gem becomes a normal one.
  bool MarkedForDelete = false;
  bool IgnoreScoring = false;
  float TimeTillDelete = 0;  ///< Seconds until a marked gem leaves the board.
  ExplosionType ExplosionReason = ExplosionType::None;
  PowerGemPosition PowerGemPiece = PowerGemPosition::nonPowerGem;

 private:
  std::shared_ptr<PowerGem> powerGemRef;
};

}  // namespace tarvocore
