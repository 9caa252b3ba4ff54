/*
 * Keeps the connection to the game server and hands what arrives to its listeners. `Connect`
 * starts a `Connector`, whose callbacks store the server under `lockServer` and queue a status
 * event. Messages and events wait in `eventManager` until `Update` passes them on, so listeners
 * are called only from there.
 */
#include "game/board/link/broker_service.h"

#include "base/log.h"
#include "core/utils/debug_log.h"
#include "game/board/link/connector.h"
#include "game/board/link/remote_server.h"

namespace tarvo {

BrokerService::BrokerService() = default;

BrokerService::~BrokerService() = default;

void BrokerService::OnCreate() {
  LazySingleton::OnCreate();
  tarvocore::DebugLog::AttachOutput([](std::string_view line) { Log::Write(LogLevel::Info, line); });
}

void BrokerService::Connect(const std::string& host, int port) {
  if (!service) service = std::make_unique<tarvocore::NetworkService>();
  // An earlier attempt is ended before its connector is replaced; the network service is kept and
  // reused.
  if (connector) connector->Disconnect();
  connector = std::make_shared<Connector>(*service, host, port);
  // Both callbacks are set before `Connect`, so that no outcome can arrive unheard.
  connector->CallbackOnConnected = std::bind_front(&BrokerService::OnConnectedToGameServer, this);
  connector->CallbackOnNotConnected = std::bind_front(&BrokerService::OnNotConnectedToGameServer, this);
  connector->Connect();
  expectation = Engine::ExpectAnswer();
}

void BrokerService::Disconnect() {
  if (connector) connector->Disconnect();
  CloseServer();
  expectation = nullptr;
}

void BrokerService::Send(tarvocore::PacketPtr msg) {
  // The returned shared pointer keeps the server alive through the send, even if `CloseServer`
  // clears the member meanwhile.
  if (const auto server = GameServer()) {
    server->Send(*msg);
  } else {
    Log::Error("Tarvo.BrokerService.Send. There is no connection");
  }
}

void BrokerService::Update() {
  // Each call delivers at most one message and then one event; the rest wait for later calls.
  if (eventManager->HasMessage()) {
    const auto message = eventManager->DequeueNetworkMessage();
    if (CallbackOnMessageReceived) CallbackOnMessageReceived(*message);
  }
  if (eventManager->HasEvent()) {
    const auto status = eventManager->DequeueNetworkEvent();
    // A successful connection keeps the expectation; an error or `Disconnect` ends it.
    if (status == NETWORK_EVENT::Error) expectation = nullptr;
    if (CallabckOnStatusChanged) CallabckOnStatusChanged(status);
  }
}

void BrokerService::OnConnectedToGameServer(const std::shared_ptr<tarvocore::UserToken>& serverToken) {
  auto server = std::make_shared<RemoteServer>(serverToken, eventManager);
  serverToken->SetPeer(server);
  {
    const std::lock_guard lock(lockServer);
    gameServer = std::move(server);
  }
  // Queued only after the server is stored, so a listener that answers `Connected` with a `Send`
  // finds it.
  eventManager->EnqueueNetworkEvent(NETWORK_EVENT::Connected);
}

void BrokerService::OnNotConnectedToGameServer() {
  eventManager->EnqueueNetworkEvent(NETWORK_EVENT::Error);
}

std::shared_ptr<tarvocore::Peer> BrokerService::GameServer() const {
  const std::lock_guard lock(lockServer);
  return gameServer;
}

void BrokerService::CloseServer() {
  const std::lock_guard lock(lockServer);
  // Taking the server out first makes a second call harmless: it finds null and does nothing.
  const auto server = std::exchange(gameServer, nullptr);
  if (const auto token = server ? server->Token() : nullptr) token->Disconnect();
}

}  // namespace tarvo
