#include "core/net/listener.h"

#include <utility>

#include "core/utils/debug_log.h"

namespace tarvocore {
namespace {

// The usual cause of a failure, a lack of file descriptors, lasts until some connection ends.
constexpr std::chrono::milliseconds ACCEPT_RETRY_DELAY{100};

}  // namespace

int Listener::Start(NetworkThreads& threads, const std::string& host, int port, int backlog) {
  listenSocket = threads.Listen(host, port, backlog);
  Listen();
  return listenSocket->Port();
}

void Listener::Listen() {
  listenSocket->AcceptAsync([this](std::unique_ptr<Socket> clientSocket, std::error_code error) {
    OnAcceptCompleted(std::move(clientSocket), error);
  });
}

void Listener::OnAcceptCompleted(std::unique_ptr<Socket> clientSocket, std::error_code error) {
  if (error) {
    if (!std::exchange(isFailing, true)) DebugLog::WriteLine("Failed to accept: " + error.message());
    listenSocket->After(ACCEPT_RETRY_DELAY, [this] { Listen(); });
    return;
  }
  isFailing = false;
  Listen();
  if (NewClientAccepted) NewClientAccepted(std::move(clientSocket));
}

}  // namespace tarvocore
