#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace tarvo {

class PlayerConnection;

/// The places of the match server's or the battle server's port: so many in all, and a share of them for
/// each address. A connection waits from its start until it has authorised; when every place is taken, the
/// one that has waited longest is closed to make room for a new one, so that connections that never
/// authorise cannot keep players out. An authorised connection keeps its place until it ends, so a match in
/// play is never cut for room. The gate owns it; safe on any thread.
class ConnectionPlaces {
 public:
  /// A `perAddress` of 0 sets no share.
  ConnectionPlaces(int capacity, int perAddress);

  /// Takes a place for a new connection from `address`, a key as `AddressKey` gives it, closing the
  /// connection that has waited longest when that is needed. False, with nothing taken, when the address
  /// holds its share, or when every place is held by a connection that has authorised.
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
  };
  struct Place {
    std::string Address;
    /// Its entry among the waiting; none once it has authorised.
    std::optional<std::list<Waiter>::iterator> Waiting;
  };

  /// Frees the place of the connection that has waited longest, and returns the connection to close.
  std::shared_ptr<PlayerConnection> EvictLocked();
  void LeaveLocked(std::unordered_map<const PlayerConnection*, Place>::iterator place);

  const int capacity;
  const int perAddress;
  std::mutex mutex;
  std::unordered_map<const PlayerConnection*, Place> places;
  std::unordered_map<std::string, int> byAddress;
  /// Longest first.
  std::list<Waiter> waiting;
  std::int64_t closedForRoom = 0;
};

}  // namespace tarvo
