#pragma once

#include <deque>
#include <set>
#include <unordered_map>

#include "base/date_time.h"
#include "base/json.h"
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

  /// Reaches the players whose sockets are on other processes through `publish`, which takes a text for all
  /// the hubs and may be called on any thread. Called once, before the first socket.
  void Relay(std::function<void(std::string)> publish);
  /// A text that a hub published, maybe this one.
  void OnRelayed(const std::string& text);
  /// The relay is heard, for the first time or after a gap in which texts may have been lost.
  void OnRelayJoined();
  /// Says that this process lives, and forgets the presence of others that have fallen silent.
  void OnRelayTick();

 private:
  class Device;
  using DevicesByPlayer = std::unordered_map<std::string, std::set<Device*>>;
  struct Presence {
    int Local = 0;
    int Overall = 0;
  };

  /// The highest status among the player's devices here, and among all of them; 0 without any.
  Presence StatusOf(const std::string& playerId) const;
  /// Tells those who watch the player, if the status is no longer what it was, and the other processes, if
  /// its status here changed.
  void AnnounceStatus(const std::string& playerId, Presence before) const;
  void HandleRelayed(const Json& message);
  /// The text that tells the other processes of `message`.
  std::string Notice(Json message) const;
  void PublishNotice(std::string notice) const;
  void Publish(Json message) const;
  static std::string NewOrigin();
  void PublishLocalStatuses() const;
  /// Forgets what one process said of its players.
  void ForgetOrigin(const std::string& origin);
  void EndFriendshipHere(const std::string& playerId, const std::string& otherId);

  TokenCheck checkToken;
  FriendCheck checkFriends;
  std::set<std::string> openTexts;
  std::function<DateTime()> now;
  const int devicesPerPlayer;
  DevicesByPlayer online;
  DevicesByPlayer watchers;

  std::function<void(std::string)> publish;
  /// Tells this process's texts from the others'.
  const std::string origin = NewOrigin();
  /// The status of players on other processes, by player and process.
  std::unordered_map<std::string, std::unordered_map<std::string, int>> remoteStatus;
  /// When each other process was last heard.
  std::unordered_map<std::string, DateTime> lastHeard;
};

}  // namespace tarvo
