/*
 * Makes one connection attempt whose failed tries start the next from their own completion
 * handler, with the outcome reported under the lock that `Disconnect` also takes.
 */
#include "game/board/link/connector.h"

#include "base/log.h"

namespace tarvo {

void Connector::Connect() {
  // The bound shared pointer keeps this object alive until the completion has run.
  networkService.Connect(host, port, std::bind_front(&Connector::OnConnectCompleted, shared_from_this()));
}

void Connector::Disconnect() {
  const std::lock_guard lock(lockOutcome);
  isAbandoned = true;
}

void Connector::OnConnectCompleted(std::unique_ptr<tarvocore::Socket> server, std::error_code error) {
  const std::lock_guard lock(lockOutcome);
  if (isAbandoned) return;
  if (server) {
    Log::Info("Connected to the server");
    auto token = std::make_shared<tarvocore::UserToken>();
    CallbackOnConnected(token);
    networkService.OnConnectToServerCompleted(std::move(server), std::move(token));
  } else if (numRetry-- > 0) {
    // With a count of 2 there are three tries in all.
    Connect();
  } else {
    Log::Warning("Failed to connect to the server: {}", error.message());
    CallbackOnNotConnected();
  }
}

}  // namespace tarvo
