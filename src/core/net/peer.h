#pragma once

#include <memory>

#include "core/net/packet.h"
#include "core/utils/const.h"

namespace tarvocore {

class UserToken;

/// The application's view of one connection. The connection keeps its peer alive until it has ended.
/// OnMessage and OnRemoved run on the connection's network thread, never two at once and never inside a
/// call that the application made.
class Peer {
 public:
  virtual ~Peer() = default;

  virtual std::shared_ptr<UserToken> Token() const = 0;

  /// One whole message, header included. An exception ends this connection and no other.
  virtual void OnMessage(Const<ByteSpan> buffer) = 0;

  /// The connection has ended. Called once, and nothing is called after it.
  virtual void OnRemoved() = 0;

  /// Queues a copy of `message`. Called from any thread, possibly under a room's lock.
  virtual void Send(const Packet& message) = 0;

  /// Hands a message to application logic.
  virtual void ProcessUserOperation(Packet& message) = 0;
};

}  // namespace tarvocore
