#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/net/message_resolver.h"
#include "core/net/peer.h"
#include "core/net/socket.h"

namespace tarvocore {

/// One TCP connection: its framing, its ordered send queue and its peer. Always held by shared_ptr and never
/// reused, so a late Send to a connection that has ended is harmless.
/// Send, Disconnect and OnRemoved may be called from any thread and under any lock: they only leave work, and
/// every callback runs on the connection's network thread.
class UserToken : public std::enable_shared_from_this<UserToken> {
 public:
  /// Called before receiving begins. The token keeps the peer alive until the connection has ended.
  void SetPeer(std::shared_ptr<Peer> newPeer) { peer = std::move(newPeer); }

  /// Queues a copy of the message. Messages queued together leave in one write: those that a network thread
  /// queues while it handles a read leave when that read is handled, written by that thread, and the rest
  /// are written by the connection's own thread. A board state (630) takes the place of one that is still
  /// waiting whole: only the newest board is worth showing, so what waits for a slow reader holds one board
  /// at most.
  void Send(const Packet& msg);

  /// Ends the connection. Queued messages leave as far as the system takes them at once, no further message
  /// is delivered, and the peer's OnRemoved follows.
  void Disconnect();

  /// Drops the connection on the referee's behalf, in the same way.
  void OnRemoved() { Disconnect(); }

  /// True from the first delivered message until the connection ends.
  bool IsConnected() const { return isConnected; }

  /// Set before receiving begins; raised just before the peer's OnRemoved.
  std::function<void(const std::shared_ptr<Peer>& peer)> SessionClosed;

 private:
  friend class NetworkService;

  /// What the service gives a connection to run on.
  struct Binding {
    std::unique_ptr<Socket> UserSocket;
    std::span<uint8_t> ReceiveBuffer;
    size_t SendQueueLimit = 0;
    std::function<void()> Released;  ///< The socket is closed and the buffer is free again.
  };

  void BeginReceive(Binding newBinding, std::function<void()> beforeFirstReceive);
  void Receive();
  void ProcessReceive(Transfer received);
  void OnMessage(Const<ByteSpan> buffer);

  void ScheduleSendLocked();
  void SendGathered();
  void StartSend();
  bool TrySendLocked();

  void RequestCloseLocked();
  void Close();

  std::shared_ptr<Peer> peer;
  MessageResolver resolver;
  std::atomic<bool> isConnected = false;
  std::atomic<bool> isClosing = false;

  /// Guards what follows. The connection's thread, which alone changes a binding once it is set, reads that
  /// without the lock. No callback runs under it.
  std::mutex lockSendQueue;
  Binding binding;
  std::vector<uint8_t> SendQueue;
  /// The bytes of SendQueue that a board state takes while none of it has left; empty when there are none.
  size_t waitingBoardStart = 0;
  size_t waitingBoardSize = 0;
  bool isSendScheduled = false;
};

}  // namespace tarvocore
