#include "game/social/chat/photon_controller.h"

#include "game/backend/session/play_fab_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<PhotonController> REGISTRATION("PhotonController");

constexpr const char* CHANNEL_NAME = "channelA";

}  // namespace

void PhotonController::Init() {
  connectionStatus = PhotonConnectionStatus::NotConnected;
  Connect();
}

void PhotonController::Connect() {
  const auto session = PlayFabManager::instance();
  ChatListener& listener = *this;
  chatClient = std::make_unique<ChatConnection>(listener, session->PlayFabId, session->PhotonAuthentication);
  connectionStatus = PhotonConnectionStatus::Connected;
}

void PhotonController::Disconnect() {
  chatClient.reset();
}

void PhotonController::Update() {
  if (!chatClient) return;
  if (connectionStatus == PhotonConnectionStatus::Disconnected) Connect();
  chatClient->Service();
}

void PhotonController::OnConnected() {
  chatClient->SetOnlineStatus(ChatConnection::STATUS_ONLINE);
  chatClient->Subscribe({CHANNEL_NAME});
}

void PhotonController::OnDisconnected() {
  connectionStatus = PhotonConnectionStatus::Disconnected;
}

}  // namespace tarvo
