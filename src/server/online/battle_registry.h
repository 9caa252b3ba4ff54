#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "server/storage/sql.h"

namespace tarvo {

/// The battle servers that share this database, whether in a backend's process or in processes of their own,
/// and the ranked rooms promised on them. A battle server keeps its entry fresh; one whose entry has not been
/// renewed for `SILENCE_SECONDS` is taken to be gone, gets no more players, and its promises are forgotten.
/// Every call runs inside the caller's transaction.
class BattleRegistry {
 public:
  static constexpr double BEAT_SECONDS = 2;
  static constexpr double SILENCE_SECONDS = 10;

  struct Entry {
    std::string Id;
    /// Where players reach it: a numeric IPv4 address and a port.
    std::string Address;
    int Port = 0;
    /// Rooms open now, and the most that it takes.
    int Rooms = 0;
    int Capacity = 0;
  };

  using Players = std::array<std::string, 2>;

  /// Enters the server, or renews its entry: also one that was forgotten while it could not reach the
  /// database.
  static void Beat(Sql& sql, const Entry& entry, DateTime now);
  /// Takes the server out, with the rooms promised on it.
  static void Withdraw(Sql& sql, const std::string& id);

  /// For a ranked pair: the live server with the most room left, counting the rooms promised on it.
  static std::optional<Entry> ChooseForPair(Sql& sql, DateTime now);
  /// For a friend match, which both friends must find on one server without knowing of each other: the
  /// longest running live server that has room.
  static std::optional<Entry> ChooseForFriends(Sql& sql, DateTime now);

  /// A room on that server for those two players, until `expiry`. Returns its ticket, never 0.
  static std::int32_t Promise(Sql& sql, const std::string& serverId, const Players& players, DateTime expiry);
  /// To whom a room on that server was promised, if it still is.
  static std::optional<Players> FindPromise(Sql& sql, std::int32_t ticket, const std::string& serverId,
                                            DateTime now);
  /// The promised room on that server has opened. It counts among the server's rooms from now on, until the
  /// server's next beat says how many it holds, so that the room is never free to be promised again between.
  static void SeatPromise(Sql& sql, std::int32_t ticket, const std::string& serverId);

  /// Forgets servers that have fallen silent, the promises on them and expired promises.
  static void ForgetTheSilent(Sql& sql, DateTime now);
};

/// Times in the online tables are milliseconds.
std::int64_t Milliseconds(DateTime moment);

}  // namespace tarvo
