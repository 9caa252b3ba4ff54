#pragma once

#include <memory>

#include "core/net/peer.h"
#include "core/net/user_token.h"
#include "game/board/link/network_event_manager.h"

namespace tarvo {

/// The game's view of one connection to a match or battle server. On the network thread it does nothing but
/// queue what arrives. The connection keeps it alive.
class RemoteServer final : public tarvocore::Peer, public std::enable_shared_from_this<RemoteServer> {
 public:
  RemoteServer(const std::shared_ptr<tarvocore::UserToken>& token,
               std::weak_ptr<NetworkEventManager> eventManager)
      : token(token), EventManager(std::move(eventManager)) {}

  /// Null once the connection has ended.
  std::shared_ptr<tarvocore::UserToken> Token() const override { return token.lock(); }
  void OnMessage(tarvocore::Const<tarvocore::ByteSpan> buffer) override;
  void OnRemoved() override;
  void Send(const tarvocore::Packet& message) override;
  void ProcessUserOperation(tarvocore::Packet& /*message*/) override {}

 private:
  const std::weak_ptr<tarvocore::UserToken> token;
  const std::weak_ptr<NetworkEventManager> EventManager;
};

}  // namespace tarvo
