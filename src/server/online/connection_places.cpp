#include "server/online/connection_places.h"

#include "server/online/player_connection.h"

namespace tarvo {

ConnectionPlaces::ConnectionPlaces(int capacity, int perAddress)
    : capacity(capacity), perAddress(perAddress) {}

bool ConnectionPlaces::Enter(const std::shared_ptr<PlayerConnection>& connection,
                             const std::string& address) {
  std::shared_ptr<PlayerConnection> evicted;
  {
    const std::lock_guard lock(mutex);
    const auto known = shares.find(address);
    if (perAddress > 0 && known != shares.end() && known->second.Places >= perAddress) return false;
    if (std::ssize(places) >= capacity) {
      if (ranks.empty()) return false;
      evicted = EvictLocked();
    }
    // After the eviction, which may have taken the address's share away.
    auto& share = *shares.try_emplace(address).first;
    UnrankLocked(share);
    ++share.second.Places;
    const auto entry =
        share.second.Waiting.insert(share.second.Waiting.end(), {connection.get(), connection, arrivals++});
    RankLocked(share);
    places.emplace(connection.get(), Place{.Address = &share, .Waiting = entry});
  }
  // Outside the lock: it only asks the connection's thread to close it.
  if (evicted) evicted->Close();
  return true;
}

bool ConnectionPlaces::Keep(const PlayerConnection& connection) {
  const std::lock_guard lock(mutex);
  const auto place = places.find(&connection);
  if (place == places.end()) return false;
  if (const auto waiting = std::exchange(place->second.Waiting, std::nullopt)) {
    auto& share = *place->second.Address;
    UnrankLocked(share);
    share.second.Waiting.erase(*waiting);
    RankLocked(share);
  }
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

std::int64_t ConnectionPlaces::TakeClosedForRoom() {
  const std::lock_guard lock(mutex);
  return std::exchange(closedForRoom, 0);
}

std::shared_ptr<PlayerConnection> ConnectionPlaces::EvictLocked() {
  const Waiter longest = std::get<Shares::value_type*>(*ranks.begin())->second.Waiting.front();
  LeaveLocked(places.find(longest.Connection));
  ++closedForRoom;
  return longest.Handle.lock();
}

void ConnectionPlaces::LeaveLocked(std::unordered_map<const PlayerConnection*, Place>::iterator place) {
  auto& share = *place->second.Address;
  UnrankLocked(share);
  if (place->second.Waiting) share.second.Waiting.erase(*place->second.Waiting);
  RankLocked(share);
  places.erase(place);
  if (--share.second.Places == 0) shares.erase(shares.find(share.first));
}

void ConnectionPlaces::UnrankLocked(Shares::value_type& share) {
  const auto& waiting = share.second.Waiting;
  if (!waiting.empty()) ranks.erase({-std::ssize(waiting), waiting.front().Arrival, &share});
}

void ConnectionPlaces::RankLocked(Shares::value_type& share) {
  const auto& waiting = share.second.Waiting;
  if (!waiting.empty()) ranks.insert({-std::ssize(waiting), waiting.front().Arrival, &share});
}

}  // namespace tarvo
