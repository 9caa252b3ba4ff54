#pragma once

#include <deque>
#include <set>
#include <unordered_map>

#include "base/date_time.h"
#include "server/http/http_server.h"

namespace tarvo {

/// Carries private messages and presence between connected players, and stores nothing. Presence and plain
/// lines pass only between friends; the texts that ask for, answer or end a friendship or a challenge reach
/// anyone. Network thread only.
class ChatHub {
 public:
  /// Takes the id of the token's holder, or nothing for a bad token.
  using OnTokenChecked = std::function<void(const std::optional<std::string>&)>;
  /// Answers once, on the network thread.
  using TokenCheck = std::function<void(std::string token, OnTokenChecked)>;
  /// Takes those of the players asked about who are the player's friends.
  using OnFriendsChecked = std::function<void(const std::set<std::string>&)>;
  /// Answers once, on the network thread.
  using FriendCheck =
      std::function<void(std::string playerId, std::set<std::string> others, OnFriendsChecked)>;

  /// A player's device beyond `devicesPerPlayer` is refused.
  ChatHub(TokenCheck checkToken, FriendCheck checkFriends, std::set<std::string> openTexts,
          std::function<DateTime()> now, int devicesPerPlayer)
      : checkToken(std::move(checkToken)),
        checkFriends(std::move(checkFriends)),
        openTexts(std::move(openTexts)),
        now(std::move(now)),
        devicesPerPlayer(devicesPerPlayer) {}

  /// The listener for one device's socket.
  std::shared_ptr<MessageListener> Connect(MessageSocket& socket);
  /// Neither sees the other's presence any longer, nor gets plain lines from them.
  void EndFriendship(const std::string& playerId, const std::string& otherId);

 private:
  class Device;
  using DevicesByPlayer = std::unordered_map<std::string, std::set<Device*>>;

  /// The highest status among the player's devices; 0 without any.
  int StatusOf(const std::string& playerId) const;
  /// Tells those who watch the player, if the status is no longer `statusBefore`.
  void AnnounceStatus(const std::string& playerId, int statusBefore) const;

  TokenCheck checkToken;
  FriendCheck checkFriends;
  std::set<std::string> openTexts;
  std::function<DateTime()> now;
  const int devicesPerPlayer;
  DevicesByPlayer online;
  DevicesByPlayer watchers;
};

}  // namespace tarvo
