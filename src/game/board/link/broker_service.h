#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "game/board/link/network_event_manager.h"
#include "game/shell/singleton.h"

namespace tarvocore {
class NetworkService;
class UserToken;
}  // namespace tarvocore

namespace tarvo {

class Connector;

/// The game's TCP link, first to the match server and then to the battle server. What the network thread
/// receives is handed on here, on the main thread: one message and then one event a frame.
class BrokerService : public LazySingleton<BrokerService> {
 public:
  BrokerService();
  ~BrokerService() override;

  /// Throws `NetworkError` when the host is not a numeric address.
  void Connect(const std::string& host, int port);
  /// Also ends a connect that is under way. The `Disconnected` event of a live connection follows later.
  void Disconnect();
  /// From the moment a connection is made until `Disconnect`.
  bool IsConnected() const { return GameServer() != nullptr; }
  void Send(tarvocore::PacketPtr msg);

  std::function<void(NETWORK_EVENT status)> CallabckOnStatusChanged;
  std::function<void(tarvocore::Packet& msg)> CallbackOnMessageReceived;

 private:
  void OnCreate() override;
  void Update() override;
  void OnAppQuit() override { Disconnect(); }

  // On the network thread.
  void OnConnectedToGameServer(const std::shared_ptr<tarvocore::UserToken>& serverToken);
  void OnNotConnectedToGameServer();

  std::shared_ptr<tarvocore::Peer> GameServer() const;
  void CloseServer();

  const std::shared_ptr<NetworkEventManager> eventManager = std::make_shared<NetworkEventManager>();
  mutable std::mutex lockServer;
  std::shared_ptr<tarvocore::Peer> gameServer;
  std::shared_ptr<Connector> connector;
  /// Held while the link is in use: the other side plays in real time.
  std::shared_ptr<void> expectation;
  /// Last, so that its thread has ended before what it uses goes.
  std::unique_ptr<tarvocore::NetworkService> service;
};

}  // namespace tarvo
