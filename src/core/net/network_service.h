#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/net/buffer_manager.h"
#include "core/net/listener.h"
#include "core/net/user_token.h"

namespace tarvocore {

/// Runs the battle protocol's TCP connections on threads of its own, for a client or for a server.
/// Destroying it, from any thread but those, ends every connection and tells each peer on the calling thread.
class NetworkService {
 public:
  explicit NetworkService(int threadCount = 1);
  ~NetworkService();

  /// Client: makes one attempt, whose outcome reaches `completed` on a network thread. Throws NetworkError
  /// when `host` is not a numeric address.
  void Connect(const std::string& host, int port, SocketHandler completed);

  /// Client: starts running a connection. The token's peer is already set, so no message is lost.
  void OnConnectToServerCompleted(std::unique_ptr<Socket> socket, std::shared_ptr<UserToken> token);

  /// Server: sets aside buffers for the role's usual number of connections, or for `capacity` if that is
  /// larger. A connection beyond that number is closed at once. Called once, before Listen.
  void Initialize(bool isBattleServer, int capacity = 0);

  /// Server: starts accepting and returns the port, which the system picks when `port` is 0.
  /// Throws NetworkError when it cannot listen.
  int Listen(const std::string& host, int port, int backlog);

  /// Server: raised on an accepted connection's thread before anything is received, to set its peer.
  std::function<void(const std::shared_ptr<UserToken>& token)> SessionCreated;

  /// Server: asked on the accepting thread, before a new connection is greeted, whether it may stay; it may
  /// set the token's peer. One that it turns away is closed at once and receives nothing. `address` is the
  /// other end's, "" when it has gone already. Unset, every connection that finds a free buffer stays.
  std::function<bool(const std::shared_ptr<UserToken>& token, const std::string& address)> Admission;

  /// A connection that has this many bytes waiting, beyond what the system buffers, is ended.
  size_t SendQueueLimit = 256 * 1024;

 private:
  void OnNewClientAccepted(std::unique_ptr<Socket> client);
  void BeginReceive(std::unique_ptr<Socket> socket, const std::shared_ptr<UserToken>& token,
                    std::span<uint8_t> buffer, std::function<void()> freeBuffer,
                    std::function<void()> beforeFirstReceive);

  NetworkThreads threads;
  std::unique_ptr<Listener> listener;

  std::mutex lockConnections;
  std::optional<BufferManager> eventArgsBufferManager;
  std::unordered_set<std::shared_ptr<UserToken>> connections;
};

}  // namespace tarvocore
