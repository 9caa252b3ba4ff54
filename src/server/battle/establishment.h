#pragma once

#include <string>

#include "base/date_time.h"
#include "server/api/player_limits.h"
#include "server/storage/sql.h"

namespace tarvo {

class Player;

/// Whether a ranked player has shown that a person plays the account, so that wins over it earn freely:
/// wins over accounts that have not are bounded, and accounts made to lose earn their maker little.
///
/// An account is established once it is old enough and has had enough results that earned, against several
/// different established players. A result that earned nothing, such as a match thrown at once, counts for
/// nothing. While a server has fewer established players than that, any opponent counts, so that the first
/// players of a fresh server establish one another. Every call runs inside the caller's transaction.
class Establishment {
 public:
  static bool IsEstablished(Sql& sql, const Player& player, const PlayerLimits& limits, DateTime now);
  /// Whether a result against `opponent` now counts towards establishing the other player.
  static bool CountsAsOpponent(Sql& sql, const Player& opponent, const PlayerLimits& limits, DateTime now);
  /// Notes a result of `player` that earned, against `opponentId`, who `CountsAsOpponent`.
  static void NoteResult(Player& player, const std::string& opponentId, const PlayerLimits& limits,
                         DateTime now);

 private:
  /// How many players have been established, counted up to `enough`.
  static int EstablishedPlayers(Sql& sql, int enough);
};

}  // namespace tarvo
