#pragma once

#include <utility>
#include <vector>

#include "core/rules/power_gem_explosion_data.h"

namespace tarvocore {

class Packet;
struct GarbageDropSettings;

struct ExplosionGemCounts {
  int NormalGemCount = 0;
  int CrashGemCount = 0;  ///< Diamonds too.
  int GarbageGemCount = 0;
  int PowerGemPiecesCount = 0;

  bool operator==(const ExplosionGemCounts&) const = default;
};

/// What one step of a chain destroyed. A board fills it and reports it; the referee scores it.
struct ExplosionChainInfo {
  /// The counter gems that an explosion earns, and the counter they start with.
  struct Yield {
    int Amount = 0;
    int Counter = 0;
  };

  void Clear(bool clearChainCount);

  /// The counts under a colour key, added as zeros when the key is new.
  ExplosionGemCounts& CountsOf(int colorKey);

  /// How many real colours exploded.
  int ExplosionColorCount() const;

  /// Appends the fields of a GemExplosionRequest.
  void SerializeForMessage(Packet& packet) const;

  /// Reads those fields into an empty summary. Throws PacketError when they run out or a colour key
  /// repeats; what was read until then stays.
  void ReadFrom(Packet& packet);

  /// Whether some board could have produced this. Only such a summary is safe to score.
  bool IsPossible() const;

  // Scoring, which needs `ExplosionParams`. All of it is in single precision.
  float CalculateBaseDropValue(const ExplosionGemCounts& counts) const;
  Yield CalculateTotalExplosionChain() const;
  /// The skill charge earned by one colour, or by all for `GemColorCode::N`.
  int CalculateColorExplosionChain(int color) const;
  /// The size of the normal attack. Listed power gems are left out: they charge skills instead.
  int CalculateNormalSkillGemOutput() const;

  int ChainCount = 0;  ///< 1 for the first explosion of a turn.
  bool IsDiamondCrash = false;
  ExplosionGemCounts TotalGemCounts;
  /// By colour index, in the order first seen. Key 4 gathers diamonds and counter gems.
  std::vector<std::pair<int, ExplosionGemCounts>> ExplosionByColor;
  std::vector<PowerGemExplosionData> AbilityPowerGemPieces;
  const GarbageDropSettings* ExplosionParams = nullptr;

 private:
  const ExplosionGemCounts* FindCounts(int colorKey) const;
  int ApplyDiamondModifier(int amount) const;
};

}  // namespace tarvocore
