#include "core/net/network_service.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/utils/debug_log.h"

namespace tarvocore {
namespace {

constexpr std::chrono::seconds CONNECT_TIMEOUT{5};
constexpr size_t BUFFER_SIZE = Constants::PACKET_BUFFER_SIZE;
constexpr int PLAYERS_IN_A_MATCH = 2;

}  // namespace

NetworkService::NetworkService(int threadCount) : threads(threadCount) {}

NetworkService::~NetworkService() {
  threads.Stop();
  listener.reset();
  for (const auto& token : std::vector(connections.begin(), connections.end())) {
    try {
      token->Close();
    } catch (...) {
      DebugLog::LogException(std::current_exception());
    }
  }
}

void NetworkService::Connect(const std::string& host, int port, SocketHandler completed) {
  threads.ConnectAsync(host, port, CONNECT_TIMEOUT, std::move(completed));
}

void NetworkService::OnConnectToServerCompleted(std::unique_ptr<Socket> socket,
                                                std::shared_ptr<UserToken> token) {
  auto buffer = std::make_shared<std::vector<uint8_t>>(BUFFER_SIZE);
  const auto freeBuffer = [buffer]() mutable { buffer.reset(); };
  BeginReceive(std::move(socket), token, *buffer, freeBuffer, nullptr);
}

void NetworkService::Initialize(bool isBattleServer, int capacity) {
  const int usual = isBattleServer ? PLAYERS_IN_A_MATCH : Constants::MATCHMAKE_MAX_USER_CONNECTIONS;
  eventArgsBufferManager.emplace(std::max(capacity, usual) * BUFFER_SIZE, BUFFER_SIZE);
}

int NetworkService::Listen(const std::string& host, int port, int backlog) {
  if (!eventArgsBufferManager || listener) throw std::logic_error("Listen is called once, after Initialize");
  auto started = std::make_unique<Listener>();
  started->NewClientAccepted = [this](std::unique_ptr<Socket> client) {
    OnNewClientAccepted(std::move(client));
  };
  const int boundPort = started->Start(threads, host, port, backlog);
  listener = std::move(started);
  return boundPort;
}

void NetworkService::OnNewClientAccepted(std::unique_ptr<Socket> client) {
  std::span<uint8_t> buffer;
  {
    std::lock_guard guard(lockConnections);
    if (!eventArgsBufferManager->SetBuffer(buffer)) return;
  }
  // Called under the lock of the connections.
  auto freeBuffer = [this, buffer]() mutable { eventArgsBufferManager->FreeBuffer(buffer); };

  const auto token = std::make_shared<UserToken>();
  if (Admission && !Admission(token, client->RemoteAddress())) {
    std::lock_guard guard(lockConnections);
    freeBuffer();
    return;
  }
  token->Send(*Packet::Create(MessageCode::ConnectionReadyResponse));
  BeginReceive(std::move(client), token, buffer, freeBuffer, [this, token] {
    if (SessionCreated) SessionCreated(token);
  });
}

void NetworkService::BeginReceive(std::unique_ptr<Socket> socket, const std::shared_ptr<UserToken>& token,
                                  std::span<uint8_t> buffer, std::function<void()> freeBuffer,
                                  std::function<void()> beforeFirstReceive) {
  {
    std::lock_guard guard(lockConnections);
    connections.insert(token);
  }
  const auto released = [this, token, freeBuffer = std::move(freeBuffer)] {
    std::lock_guard guard(lockConnections);
    freeBuffer();
    connections.erase(token);
  };
  token->BeginReceive({std::move(socket), buffer, SendQueueLimit, released}, std::move(beforeFirstReceive));
}

}  // namespace tarvocore
