#pragma once

#include "game/shell/singleton.h"
#include "services/chat_connection.h"

namespace tarvo {

enum class PhotonConnectionStatus : std::uint8_t { NotConnected, Connected, Disconnected };

/// The game's one link to the chat. It connects after each log-in and again whenever the link is lost.
class PhotonController : public LazySingleton<PhotonController>, private ChatListener {
 public:
  /// Starts the link with the session's chat token.
  void Init();
  void Connect();
  /// The link stays down until the next `Init`.
  void Disconnect();

  /// `Connected` from the moment a connection is asked for.
  PhotonConnectionStatus ConnectionStatus() const { return connectionStatus; }
  /// The chat has accepted the player.
  bool CanChat() const { return chatClient && chatClient->IsConnected(); }

 private:
  void Update() override;
  void OnAppQuit() override { Disconnect(); }

  void OnConnected() override;
  void OnDisconnected() override;

  std::unique_ptr<ChatConnection> chatClient;
  PhotonConnectionStatus connectionStatus = PhotonConnectionStatus::NotConnected;
};

}  // namespace tarvo
