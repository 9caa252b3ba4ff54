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
/// players of a fresh server establish one another; such a result against one who is not established counts
/// only while that lasts, or once that one has been established, so that accounts that played only one
/// another then gain nothing from it. Every call runs inside the caller's transaction.
class Establishment {
 public:
  /// How a result against an opponent counts towards establishing the other player.
  enum class Counts {
    No,
    /// At once: the opponent is established.
    Now,
    /// While the server has too few established players, or once the opponent has been established,
    /// however young.
    Later,
  };

  static bool IsEstablished(Sql& sql, const Player& player, const PlayerLimits& limits, DateTime now);
  /// How a result against `opponent` now counts towards establishing the other player.
  static Counts AsOpponent(Sql& sql, const Player& opponent, const PlayerLimits& limits, DateTime now);
  /// Notes a result of `player` that earned, against `opponentId`, as `AsOpponent` judged that one.
  static void NoteResult(Sql& sql, Player& player, const std::string& opponentId, Counts counts,
                         const PlayerLimits& limits, DateTime now);

 private:
  /// How many players have been established, counted up to `enough`.
  static int EstablishedPlayers(Sql& sql, int enough);
  /// Whether the player has been established, however young.
  static bool WasEstablished(Sql& sql, const std::string& id);
};

}  // namespace tarvo
