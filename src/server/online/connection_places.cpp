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
    const auto fromAddress = byAddress.find(address);
    if (perAddress > 0 && fromAddress != byAddress.end() && fromAddress->second >= perAddress) return false;
    if (std::ssize(places) >= capacity) {
      if (waiting.empty()) return false;
      evicted = EvictLocked();
    }
    ++byAddress[address];
    const auto entry = waiting.insert(waiting.end(), {connection.get(), connection});
    places.emplace(connection.get(), Place{.Address = address, .Waiting = entry});
  }
  // Outside the lock: it only asks the connection's thread to close it.
  if (evicted) evicted->Close();
  return true;
}

bool ConnectionPlaces::Keep(const PlayerConnection& connection) {
  const std::lock_guard lock(mutex);
  const auto place = places.find(&connection);
  if (place == places.end()) return false;
  if (place->second.Waiting) waiting.erase(*std::exchange(place->second.Waiting, std::nullopt));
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
  const Waiter longest = waiting.front();
  LeaveLocked(places.find(longest.Connection));
  ++closedForRoom;
  return longest.Handle.lock();
}

void ConnectionPlaces::LeaveLocked(std::unordered_map<const PlayerConnection*, Place>::iterator place) {
  if (place->second.Waiting) waiting.erase(*place->second.Waiting);
  if (const auto fromAddress = byAddress.find(place->second.Address); --fromAddress->second == 0) {
    byAddress.erase(fromAddress);
  }
  places.erase(place);
}

}  // namespace tarvo
