#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "server/storage/sql.h"

namespace tarvo {

/// The searches for a ranked match of every match server on this database, so that players who asked on
/// different processes meet. A search is paired inside one transaction, and only while it is unpaired, so no
/// search is paired twice; the match server that holds the player's connection then takes it out and sends
/// the player on. The searches of a match server that has fallen silent are left out, and later forgotten.
/// Every call runs inside the caller's transaction.
class SearchTable {
 public:
  struct Search {
    std::string Id;
    std::string MatchServer;
    std::string PlayerId;
    int Points = 0;
    DateTime Start;
  };

  /// Where a paired search is to go.
  struct Destination {
    std::string SearchId;
    std::int32_t RoomTicket = 0;
    std::string Address;
    int Port = 0;
  };

  /// Says that the match server lives.
  static void Beat(Sql& sql, const std::string& matchServer, DateTime now);
  static void Add(Sql& sql, const Search& search);
  static void Remove(Sql& sql, const std::string& searchId);
  /// Takes out the match server with all its searches.
  static void Withdraw(Sql& sql, const std::string& matchServer);

  /// The unpaired searches of live match servers, longest waiting first.
  static std::vector<Search> Unpaired(Sql& sql, DateTime now);
  /// Whether there are at least two of them, or searches of that match server to send on.
  static bool HasWork(Sql& sql, const std::string& matchServer, DateTime now);
  /// False when the search is gone or already paired.
  static bool Pair(Sql& sql, const std::string& searchId, const Destination& destination);
  /// Takes out the match server's paired searches, and returns where each goes.
  static std::vector<Destination> TakePaired(Sql& sql, const std::string& matchServer);

  static void ForgetTheSilent(Sql& sql, DateTime now);
};

}  // namespace tarvo
