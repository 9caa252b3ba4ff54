#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tarvo {

class PlayerConnection;

/// The one connection of each authorised player at the match server's or the battle server's port. A player
/// who authorises again, from another device or after a link that dropped unnoticed, takes the place of his
/// older connection, which is let go: so one ticket holds one connection, however often it is shown. The gate
/// owns it; safe on any thread.
class LivePlayers {
 public:
  /// The connection has authorised as the player's. Returns the player's connection that it replaces, if any.
  std::shared_ptr<PlayerConnection> Enter(const std::shared_ptr<PlayerConnection>& connection,
                                          const std::string& playerId);
  /// The connection no longer stands for the player; nothing when a newer one already does.
  void Leave(const PlayerConnection& connection, const std::string& playerId);

 private:
  struct Entry {
    const PlayerConnection* Connection;
    std::weak_ptr<PlayerConnection> Handle;
  };

  std::mutex mutex;
  std::unordered_map<std::string, Entry> players;
};

}  // namespace tarvo
