/*
 * Keeps one entry per player id under one lock; the order a connection took earlier, not the
 * moment it enters, decides which one stays.
 */
#include "server/online/live_players.h"

#include "server/online/player_connection.h"

namespace tarvo {

std::shared_ptr<PlayerConnection> LivePlayers::Enter(const std::shared_ptr<PlayerConnection>& connection,
                                                     const std::string& playerId, std::uint64_t order) {
  const std::lock_guard lock(mutex);
  Entry& entry = players[playerId];
  // Order 5 entering after a live 6 gets itself back, while a newer entry whose handle has expired
  // gives way.
  if (entry.Order > order && !entry.Handle.expired()) return connection;
  return std::exchange(entry, {connection.get(), connection, order}).Handle.lock();
}

void LivePlayers::Leave(const PlayerConnection& connection, const std::string& playerId) {
  const std::lock_guard lock(mutex);
  const auto entry = players.find(playerId);
  if (entry != players.end() && entry->second.Connection == &connection) players.erase(entry);
}

}  // namespace tarvo
