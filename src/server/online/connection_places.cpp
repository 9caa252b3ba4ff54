/*
 * Hands out a limited number of connection places and decides who loses one when they run out.
 * Each address has a share with one queue for each standing that yields, and `ranks` orders the
 * addresses for eviction by the state of those queues. The public methods take the mutex, and
 * those ending in Locked expect it to be held. A change to a queue must happen between
 * UnrankLocked and RankLocked, or the ranks no longer match.
 */
#include "server/online/connection_places.h"

#include "server/online/player_connection.h"

namespace tarvo {
namespace {

// Waiting and Idle are also the indices 0 and 1 into the queues and ranks. Kept has no queue, so
// this must be asked before a standing is used as an index.
bool Yields(ConnectionPlaces::Standing standing) {
  return standing != ConnectionPlaces::Standing::Kept;
}

}  // namespace

ConnectionPlaces::ConnectionPlaces(int capacity, int perAddress)
    : capacity(capacity), perAddress(perAddress) {}

bool ConnectionPlaces::Enter(const std::shared_ptr<PlayerConnection>& connection,
                             const std::string& address) {
  // Declared outside the lock's scope, so that if this is the last reference, the connection is
  // destroyed after the mutex is released.
  std::shared_ptr<PlayerConnection> evicted;
  {
    const std::lock_guard lock(mutex);
    const auto known = shares.find(address);
    if (perAddress > 0 && known != shares.end() && known->second.Places >= perAddress) return false;
    // One who holds many connections that make room gives up one of his own before a place of another.
    const std::int64_t held = known == shares.end() ? 0 : YieldingOf(known->second);
    if (std::ssize(places) >= capacity && !EvictLocked(held, evicted)) return false;
    // After the eviction, which may have taken the address's share away.
    auto& share = *shares.try_emplace(address).first;
    ++share.second.Places;
    EnqueueLocked(*places.emplace(connection.get(), Place{.Address = &share, .Handle = connection}).first,
                  Standing::Waiting);
  }
  // Outside the lock: it only asks the connection's thread to close it.
  if (evicted) evicted->Close();
  return true;
}

// The connection joins the back of its new queue with a fresh arrival number, even if the standing
// is the same as before. Kept only takes it out of the queues; it still fills a place.
bool ConnectionPlaces::Change(const PlayerConnection& connection, Standing standing) {
  const std::lock_guard lock(mutex);
  const auto place = places.find(&connection);
  if (place == places.end()) return false;
  DequeueLocked(place->second);
  EnqueueLocked(*place, standing);
  return true;
}

bool ConnectionPlaces::Holds(const PlayerConnection& connection) {
  const std::lock_guard lock(mutex);
  return places.contains(&connection);
}

void ConnectionPlaces::Leave(const PlayerConnection& connection) {
  const std::lock_guard lock(mutex);
  if (const auto place = places.find(&connection); place != places.end()) LeaveLocked(place);
}

ConnectionPlaces::Closed ConnectionPlaces::TakeClosedForRoom() {
  const std::lock_guard lock(mutex);
  return std::exchange(closedForRoom, {});
}

bool ConnectionPlaces::EvictLocked(std::int64_t least, std::shared_ptr<PlayerConnection>& evicted) {
  for (int standing = 0; standing < YIELDING; ++standing) {
    // The first of a standing holds the most of its addresses: when it holds too few, all of them do.
    if (ranks[standing].empty() || -std::get<std::int64_t>(*ranks[standing].begin()) < least) continue;
    auto& share = *std::get<Shares::value_type*>(*ranks[standing].begin());
    const auto place = places.find(share.second.Queues[standing].front().Connection);
    // The handle is taken before LeaveLocked erases the place. It may be null when the connection
    // is already going; the place is freed and counted all the same. `share` must not be used
    // after that call, which may erase it too.
    evicted = place->second.Handle.lock();
    LeaveLocked(place);
    std::int64_t& closed =
        standing == static_cast<int>(Standing::Waiting) ? closedForRoom.Waiting : closedForRoom.Idle;
    ++closed;
    return true;
  }
  return false;
}

void ConnectionPlaces::LeaveLocked(Places::iterator place) {
  auto& share = *place->second.Address;
  DequeueLocked(place->second);
  places.erase(place);
  // With its last place gone the share has empty queues, so no rank points at it any more.
  if (--share.second.Places == 0) shares.erase(shares.find(share.first));
}

void ConnectionPlaces::EnqueueLocked(Places::value_type& place, Standing standing) {
  place.second.Kind = standing;
  if (!Yields(standing)) return;
  auto& share = *place.second.Address;
  // The rank key is worked out from the queues, so the old one must be removed before they change;
  // afterwards it could not be found.
  UnrankLocked(share);
  auto& waiting = share.second.Queues[static_cast<int>(standing)];
  place.second.Entry = waiting.insert(waiting.end(), {place.first, arrivals++});
  RankLocked(share);
}

void ConnectionPlaces::DequeueLocked(Place& place) {
  // Marked as kept first, so that `Entry` is not used again once its list node is erased.
  const Standing standing = std::exchange(place.Kind, Standing::Kept);
  if (!Yields(standing)) return;
  auto& share = *place.Address;
  UnrankLocked(share);
  share.second.Queues[static_cast<int>(standing)].erase(place.Entry);
  RankLocked(share);
}

// Both standings are handled because the count in the key covers both queues. An address with 1
// waiting and 2 idle is ranked under -3 in each set; one more idle connection makes it -4 in both.
// The minus sign puts the largest count first.
void ConnectionPlaces::UnrankLocked(Shares::value_type& share) {
  const std::int64_t yielding = YieldingOf(share.second);
  for (int standing = 0; standing < YIELDING; ++standing) {
    const auto& waiting = share.second.Queues[standing];
    if (!waiting.empty()) ranks[standing].erase({-yielding, waiting.front().Arrival, &share});
  }
}

void ConnectionPlaces::RankLocked(Shares::value_type& share) {
  const std::int64_t yielding = YieldingOf(share.second);
  for (int standing = 0; standing < YIELDING; ++standing) {
    const auto& waiting = share.second.Queues[standing];
    if (!waiting.empty()) ranks[standing].insert({-yielding, waiting.front().Arrival, &share});
  }
}

std::int64_t ConnectionPlaces::YieldingOf(const Share& share) {
  std::int64_t yielding = 0;
  for (const Queue& queue : share.Queues) {
    yielding += std::ssize(queue);
  }
  return yielding;
}

}  // namespace tarvo
