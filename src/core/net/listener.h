#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/net/socket.h"

namespace tarvocore {

/// Accepts connections on one port for as long as the network threads run. Its owner stops those threads
/// before destroying it.
class Listener {
 public:
  /// Returns the port, which the system picks when `port` is 0. The host "0.0.0.0" means every interface.
  /// Throws NetworkError when it cannot listen.
  int Start(NetworkThreads& threads, const std::string& host, int port, int backlog);

  /// Set before Start; raised on a network thread.
  std::function<void(std::unique_ptr<Socket> clientSocket)> NewClientAccepted;

 private:
  void Listen();
  void OnAcceptCompleted(std::unique_ptr<Socket> clientSocket, std::error_code error);

  std::unique_ptr<Acceptor> listenSocket;
  bool isFailing = false;
};

}  // namespace tarvocore
