#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/net/network_service.h"

namespace tarvo {

/// One attempt to reach a server, with its retries. The callbacks run on the network thread, at most one of
/// them, and neither once `Disconnect` has returned.
class Connector : public std::enable_shared_from_this<Connector> {
 public:
  /// `networkService` outlives the attempt.
  Connector(tarvocore::NetworkService& networkService, std::string host, int port)
      : networkService(networkService), host(std::move(host)), port(port) {}

  /// Throws `NetworkError` when the host is not a numeric address.
  void Connect();
  /// Gives up. A connection that still comes about is closed.
  void Disconnect();

  /// Sets the token's peer. Receiving begins afterwards, so no message is lost.
  std::function<void(const std::shared_ptr<tarvocore::UserToken>& token)> CallbackOnConnected;
  std::function<void()> CallbackOnNotConnected;

 private:
  void OnConnectCompleted(std::unique_ptr<tarvocore::Socket> server, std::error_code error);

  tarvocore::NetworkService& networkService;
  const std::string host;
  const int port;
  int numRetry = tarvocore::Constants::SOCKET_ERROR_RETRY_COUNT;
  std::mutex lockOutcome;
  bool isAbandoned = false;
};

}  // namespace tarvo
