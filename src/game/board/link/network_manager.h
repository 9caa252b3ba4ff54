#pragma once

#include <memory>
#include <string>

#include "core/combat/player_loadout.h"
#include "game/board/link/network_event_manager.h"
#include "game/shell/singleton.h"

namespace tarvocore {
class GameRoom;
}

namespace tarvo {

/// What a component implements to hear from the match or battle server.
class BattleMessageReceiver {
 public:
  virtual void OnConnected() {}
  virtual void OnDisconnectFromServer() {}
  /// The server could not be reached; the text is for the player.
  virtual void SetErrorMessage(const std::string& /*message*/) {}
  /// The packet goes back to the pool when this returns.
  virtual void OnMessageReceived(tarvocore::Packet& /*message*/) {}

 protected:
  ~BattleMessageReceiver() = default;
};

/// The one way to the referee, whatever the mode: over the link in online matches, and straight into an
/// in-process `GameRoom` in tours and the tutorial. The message client polls that room's answers itself.
class NetworkManager : public LazySingleton<NetworkManager> {
 public:
  /// Throws `NetworkError` when the host is not a numeric address.
  void Connect(const std::string& host, int port);
  void Disconnect();
  bool IsConnected() const;

  /// Dropped when there is no referee to send to. Online, the server knows the side by its connection.
  void Send(tarvocore::PacketPtr msg, int playerID);

  /// Builds the in-process referee. Throws `std::invalid_argument` for a loadout that cannot be played.
  void NewGameMode(const tarvocore::PlayerLoadout& player1Loadout,
                   const tarvocore::PlayerLoadout& player2Loadout, int playerRank);
  void Cleanup() { GameRoom = nullptr; }

  /// Every `BattleMessageReceiver` on this component's node is told what comes over the link.
  Handle<Component> messageReceiver;
  /// Raised by `Disconnect`.
  Event<> onDisconnectFromServer;
  /// The host last connected to.
  std::string ipAddress;
  /// Null in online matches and between matches.
  std::shared_ptr<tarvocore::GameRoom> GameRoom;

 private:
  void OnCreate() override;
  void OnStatusChanged(NETWORK_EVENT status);
  void OnMessageReceived(tarvocore::Packet& msg);
  std::vector<BattleMessageReceiver*> Receivers() const;
};

}  // namespace tarvo
