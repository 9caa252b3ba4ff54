#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

namespace tarvo {

class PlayerConnection;

/// The places of the match server's or the battle server's port: so many in all, and a share of them for
/// each address. A connection waits from its start until it has authorised. When every place is taken, a new
/// connection takes the place of one that waits: of the address with the most connections waiting, the one
/// that has waited longest. So connections that never authorise cannot keep players out, and one who holds
/// many makes room with his own, however fast he renews them. An authorised connection keeps its place until
/// it ends, so a match in play is never cut for room. The gate owns it; safe on any thread.
class ConnectionPlaces {
 public:
  /// A `perAddress` of 0 sets no share.
  ConnectionPlaces(int capacity, int perAddress);

  /// Takes a place for a new connection from `address`, a key as `AddressKey` gives it, closing a waiting
  /// connection when that is needed. False, with nothing taken, when the address holds its share, or when
  /// every place is held by a connection that has authorised.
  bool Enter(const std::shared_ptr<PlayerConnection>& connection, const std::string& address);
  /// The connection has authorised, and makes room for no other from now on. False when it has no place,
  /// having been closed to make room.
  bool Keep(const PlayerConnection& connection);
  /// Whether the connection still has its place.
  bool Holds(const PlayerConnection& connection);
  /// The connection has ended: its place is free, unless it gave it up already.
  void Leave(const PlayerConnection& connection);

  /// Connections closed to make room since the last call.
  std::int64_t TakeClosedForRoom();

 private:
  struct Waiter {
    const PlayerConnection* Connection;
    std::weak_ptr<PlayerConnection> Handle;
    /// The order of arrival.
    std::uint64_t Arrival;
  };
  /// One address's places.
  struct Share {
    int Places = 0;
    /// Longest first.
    std::list<Waiter> Waiting;
  };
  using Shares = std::unordered_map<std::string, Share>;
  struct Place {
    Shares::value_type* Address;
    /// Its entry among the waiting; none once it has authorised.
    std::optional<std::list<Waiter>::iterator> Waiting;
  };
  /// The addresses with connections waiting, the one that makes room first first: by the most waiting, then
  /// by the longest wait.
  using Rank = std::tuple<std::int64_t, std::uint64_t, Shares::value_type*>;

  /// Frees a waiting connection's place, and returns the connection to close.
  std::shared_ptr<PlayerConnection> EvictLocked();
  void LeaveLocked(std::unordered_map<const PlayerConnection*, Place>::iterator place);
  /// Takes the address out of the ranks while its waiting connections change, and puts it back after.
  void UnrankLocked(Shares::value_type& share);
  void RankLocked(Shares::value_type& share);

  const int capacity;
  const int perAddress;
  std::mutex mutex;
  std::unordered_map<const PlayerConnection*, Place> places;
  /// Their elements stay where they are while the table grows, so that ranks and places may point at them.
  Shares shares;
  std::set<Rank> ranks;
  std::uint64_t arrivals = 0;
  std::int64_t closedForRoom = 0;
};

}  // namespace tarvo
