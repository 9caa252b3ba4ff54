#pragma once

#include <array>
#include <string>

namespace tarvo {

class Backend;

/// What a ranked match did for one of its players.
struct RankedResult {
  /// Stores points, rank, rating, record, gold and the winner's spin of the prize wheel for both players in
  /// one transaction, and returns the winner's result and the loser's. Blocks, so not on a network thread.
  /// What the match earns is bounded by the settings' limits on players: a match played for less than the
  /// shortest that the rules allow earns its winner nothing and its loser no gold, though the loss stands;
  /// the same two players' results beyond so many a day change nothing for either; and a winner's wins over
  /// new accounts beyond so many a day earn the winner nothing, though the loss stands. Each result tells
  /// which of these bounds stopped it. A result that earned counts towards establishing its player.
  static std::array<RankedResult, 2> Store(Backend& backend, const std::string& winnerId,
                                           const std::string& loserId, bool loserLeft, double secondsPlayed);

  /// As the result screen reads it, joined by colons: the five numbers, 1 when the match won a spin of the
  /// prize wheel and else 0, and why the match earned nothing, or nothing.
  std::string ToString() const;

  int RatingBefore = 0;
  int RatingAfter = 0;
  int PointsBefore = 0;
  int PointsAfter = 0;
  int Gold = 0;
  bool HasWonSpin = false;
  /// One of the `UNEARNED_` codes when a bound kept the player from earning, else empty.
  std::string Unearned;
};

/// The key, in a player's internal data, of the number of prize-wheel spins won and not yet used.
inline constexpr const char* EARNED_WHEEL_SPINS_KEY = "EarnedWheelSpins";

}  // namespace tarvo
