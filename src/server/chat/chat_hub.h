#pragma once

#include <set>
#include <unordered_map>

#include "base/date_time.h"
#include "server/http/http_server.h"

namespace tarvo {

/// Carries private messages and presence between connected players, and stores nothing. Network thread only.
class ChatHub {
 public:
  /// Takes the id of the token's holder, or nothing for a bad token.
  using OnTokenChecked = std::function<void(const std::optional<std::string>&)>;
  /// Answers once, on the network thread.
  using TokenCheck = std::function<void(std::string token, OnTokenChecked)>;

  /// A player's device beyond `devicesPerPlayer` is refused.
  ChatHub(TokenCheck checkToken, std::function<DateTime()> now, int devicesPerPlayer)
      : checkToken(std::move(checkToken)), now(std::move(now)), devicesPerPlayer(devicesPerPlayer) {}

  /// The listener for one device's socket.
  std::shared_ptr<MessageListener> Connect(MessageSocket& socket);

 private:
  class Device;
  using DevicesByPlayer = std::unordered_map<std::string, std::set<Device*>>;

  /// The highest status among the player's devices; 0 without any.
  int StatusOf(const std::string& playerId) const;
  /// Tells those who watch the player, if the status is no longer `statusBefore`.
  void AnnounceStatus(const std::string& playerId, int statusBefore) const;

  TokenCheck checkToken;
  std::function<DateTime()> now;
  const int devicesPerPlayer;
  DevicesByPlayer online;
  DevicesByPlayer watchers;
};

}  // namespace tarvo
