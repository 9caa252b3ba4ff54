#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

namespace tarvo {

class PlayerConnection;

/// The places of the match server's or the battle server's port: so many in all, and a share of them for
/// each address. When every place is taken, a new connection takes the place of one that can make room:
/// first of those that wait to authorise or have been refused, and only when none waits so, of those whose
/// players have authorised but are not in a match, as a search or a wait for a room is not. Of either kind,
/// the address with the most connections that make room, of both kinds, goes first, and of its connections
/// the one that has waited longest. A new connection takes no place of an address that holds fewer such than
/// its own: so one who holds many searches makes room with his own rather than with a newcomer who has yet to
/// authorise, however fast he renews them, and connections that never authorise, or that many throwaway
/// tickets authorise, cannot keep players out. A connection in a match keeps its place until it ends, so a
/// match in play is never cut for room. The gate owns it; safe on any thread.
class ConnectionPlaces {
 public:
  /// How readily a connection gives up its place: the waiting first, then the idle, the kept never.
  enum class Standing { Waiting, Idle, Kept };

  /// Connections closed to make room, by their standing.
  struct Closed {
    std::int64_t Waiting = 0;
    std::int64_t Idle = 0;
  };

  /// A `perAddress` of 0 sets no share.
  ConnectionPlaces(int capacity, int perAddress);

  /// Takes a place for a new connection from `address`, a key as `AddressKey` gives it, which waits from
  /// now. Closes a connection that makes room when that is needed. False, with nothing taken, when the
  /// address holds its share, or when every place is kept.
  bool Enter(const std::shared_ptr<PlayerConnection>& connection, const std::string& address);
  /// Gives the connection that standing, as though it had just come; false when it has no place, having
  /// been closed to make room.
  bool Change(const PlayerConnection& connection, Standing standing);
  /// Whether the connection still has its place.
  bool Holds(const PlayerConnection& connection);
  /// The connection has ended: its place is free, unless it gave it up already.
  void Leave(const PlayerConnection& connection);

  /// Connections closed to make room since the last call.
  Closed TakeClosedForRoom();

 private:
  /// The standings that make room.
  static constexpr int YIELDING = 2;

  struct Waiter {
    const PlayerConnection* Connection;
    /// The order of arrival in its standing.
    std::uint64_t Arrival;
  };
  using Queue = std::list<Waiter>;
  /// One address's places.
  struct Share {
    int Places = 0;
    /// Of each standing that makes room, longest waiting first.
    std::array<Queue, YIELDING> Queues;
  };
  using Shares = std::unordered_map<std::string, Share>;
  struct Place {
    Shares::value_type* Address;
    std::weak_ptr<PlayerConnection> Handle;
    Standing Kind = Standing::Kept;
    /// Its entry in its address's queue of its standing, unless it is kept.
    Queue::iterator Entry;
  };
  using Places = std::unordered_map<const PlayerConnection*, Place>;
  /// The addresses with connections of one standing, the one that makes room first first: by the most
  /// connections that make room, of either standing, then by the longest wait in this one.
  using Rank = std::tuple<std::int64_t, std::uint64_t, Shares::value_type*>;

  /// Frees the place of the connection that makes room first, of an address that holds at least `least`
  /// connections that make room, and says whether there was one. Sets `evicted` to the connection to close,
  /// unless it has gone already.
  bool EvictLocked(std::int64_t least, std::shared_ptr<PlayerConnection>& evicted);
  void LeaveLocked(Places::iterator place);
  void EnqueueLocked(Places::value_type& place, Standing standing);
  void DequeueLocked(Place& place);
  /// Takes the address out of the ranks while one of its queues changes, and puts it back after.
  void UnrankLocked(Shares::value_type& share);
  void RankLocked(Shares::value_type& share);
  /// Its connections that make room, of either standing.
  static std::int64_t YieldingOf(const Share& share);

  const int capacity;
  const int perAddress;
  std::mutex mutex;
  Places places;
  /// Their elements stay where they are while the table grows, so that ranks and places may point at them.
  Shares shares;
  std::array<std::set<Rank>, YIELDING> ranks;
  std::uint64_t arrivals = 0;
  Closed closedForRoom;
};

}  // namespace tarvo
