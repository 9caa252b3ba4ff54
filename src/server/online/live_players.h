#pragma once

#include <atomic>
#include <cstdint>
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
  /// The place of a connection that is about to tell its player that it has authorised, among all the
  /// connections that authorise here.
  std::uint64_t TakeOrder() { return ++lastOrder; }
  /// The connection, of the given order, has authorised as the player's. Returns the one of the player's
  /// connections that has to go, if any: the one that it replaces, or the connection itself when a newer one
  /// of the player entered first, as it may when the two check their tickets at once.
  std::shared_ptr<PlayerConnection> Enter(const std::shared_ptr<PlayerConnection>& connection,
                                          const std::string& playerId, std::uint64_t order);
  /// The connection no longer stands for the player; nothing when a newer one already does.
  void Leave(const PlayerConnection& connection, const std::string& playerId);

 private:
  struct Entry {
    const PlayerConnection* Connection;
    std::weak_ptr<PlayerConnection> Handle;
    std::uint64_t Order = 0;
  };

  std::atomic<std::uint64_t> lastOrder = 0;
  std::mutex mutex;
  std::unordered_map<std::string, Entry> players;
};

}  // namespace tarvo
