#include "server/online/live_players.h"

#include "server/online/player_connection.h"

namespace tarvo {

std::shared_ptr<PlayerConnection> LivePlayers::Enter(const std::shared_ptr<PlayerConnection>& connection,
                                                     const std::string& playerId) {
  const std::lock_guard lock(mutex);
  return std::exchange(players[playerId], {connection.get(), connection}).Handle.lock();
}

void LivePlayers::Leave(const PlayerConnection& connection, const std::string& playerId) {
  const std::lock_guard lock(mutex);
  const auto entry = players.find(playerId);
  if (entry != players.end() && entry->second.Connection == &connection) players.erase(entry);
}

}  // namespace tarvo
