#include "core/net/user_token.h"

#include <fmt/format.h>

#include <utility>

#include "core/utils/debug_log.h"

namespace tarvocore {
namespace {

/// The connections that this network thread has queued bytes for while it handles what one read brought.
/// They are written when that read is done with, each in one write, from this thread: that saves waking
/// the thread of a connection for every message relayed to it, and a send for every answer.
struct Writes {
  bool isGathering = false;
  std::vector<std::shared_ptr<UserToken>> waiting;
  std::vector<std::shared_ptr<UserToken>> sending;  ///< Kept for its capacity.
};

thread_local Writes writes;

}  // namespace

void UserToken::Send(const Packet& msg) {
  const ByteSpan bytes = msg.Bytes();
  const bool isBoard = Packet::CodeOf(bytes) == MessageCode::BoardStateRequest;
  std::lock_guard guard(lockSendQueue);
  if (isClosing) return;
  if (isBoard && waitingBoardSize > 0) {
    const auto start = SendQueue.begin() + static_cast<ptrdiff_t>(waitingBoardStart);
    SendQueue.erase(start, start + static_cast<ptrdiff_t>(std::exchange(waitingBoardSize, 0)));
  }
  if (binding.UserSocket && SendQueue.size() + bytes.size() > binding.SendQueueLimit) {
    DebugLog::WriteLine(fmt::format("Dropping a connection with {} bytes unsent", SendQueue.size()));
    RequestCloseLocked();
    return;
  }
  if (isBoard) {
    waitingBoardStart = SendQueue.size();
    waitingBoardSize = bytes.size();
  }
  SendQueue.insert(SendQueue.end(), bytes.begin(), bytes.end());
  ScheduleSendLocked();
}

void UserToken::Disconnect() {
  std::lock_guard guard(lockSendQueue);
  RequestCloseLocked();
}

void UserToken::BeginReceive(Binding newBinding, std::function<void()> beforeFirstReceive) {
  std::lock_guard guard(lockSendQueue);
  binding = std::move(newBinding);
  binding.UserSocket->Post([self = shared_from_this(), beforeFirstReceive = std::move(beforeFirstReceive)] {
    try {
      if (beforeFirstReceive) beforeFirstReceive();
    } catch (...) {
      DebugLog::LogException(std::current_exception());
      self->isClosing = true;
    }
    self->Receive();
  });
  if (!SendQueue.empty()) ScheduleSendLocked();
}

void UserToken::Receive() {
  if (isClosing) {
    Close();
    return;
  }
  binding.UserSocket->ReceiveAsync(binding.ReceiveBuffer, [self = shared_from_this()](Transfer received) {
    self->ProcessReceive(received);
  });
}

void UserToken::ProcessReceive(Transfer received) {
  if (isClosing || received.Error || received.Bytes == 0) {
    Close();
    return;
  }
  writes.isGathering = true;
  try {
    resolver.OnReceive(binding.ReceiveBuffer.first(received.Bytes),
                       [this](Const<ByteSpan> message) { OnMessage(message); });
  } catch (...) {
    DebugLog::LogException(std::current_exception());
    isClosing = true;
  }
  writes.isGathering = false;
  writes.sending.swap(writes.waiting);
  for (const auto& token : writes.sending) {
    token->SendGathered();
  }
  writes.sending.clear();
  Receive();
}

void UserToken::OnMessage(Const<ByteSpan> buffer) {
  if (isClosing) return;
  isConnected = true;
  if (peer) peer->OnMessage(buffer);
}

void UserToken::ScheduleSendLocked() {
  if (!binding.UserSocket || std::exchange(isSendScheduled, true)) return;
  if (writes.isGathering) {
    writes.waiting.push_back(shared_from_this());
  } else {
    binding.UserSocket->Post([self = shared_from_this()] { self->StartSend(); });
  }
}

// On the thread that gathered it, which may not be the connection's own.
void UserToken::SendGathered() {
  std::lock_guard guard(lockSendQueue);
  if (!binding.UserSocket) return;
  if (TrySendLocked()) {
    isSendScheduled = false;
  } else {
    binding.UserSocket->Post([self = shared_from_this()] { self->StartSend(); });
  }
}

void UserToken::StartSend() {
  std::lock_guard guard(lockSendQueue);
  if (!binding.UserSocket) return;
  isSendScheduled = !TrySendLocked();
  if (isSendScheduled) binding.UserSocket->WhenWritable([self = shared_from_this()] { self->StartSend(); });
}

// False when bytes are left that have to wait for the other end to read.
bool UserToken::TrySendLocked() {
  if (SendQueue.empty()) return true;
  const auto [error, sent] = binding.UserSocket->TrySend(SendQueue);
  if (error) {
    // The connection is broken, which the receiving side is about to find as well.
    DebugLog::WriteLine(fmt::format("Failed to send. error {}, transferred {}", error.message(), sent));
    SendQueue.clear();
    waitingBoardSize = 0;
    return true;
  }
  if (sent < SendQueue.size()) {
    DebugLog::WriteLine(
        fmt::format("Need to send more. transferred {},  packet size {}", sent, SendQueue.size()));
  }
  SendQueue.erase(SendQueue.begin(), SendQueue.begin() + static_cast<ptrdiff_t>(sent));
  if (sent > waitingBoardStart) {
    waitingBoardSize = 0;  // It has begun to leave, so it is no longer ours to replace.
  } else {
    waitingBoardStart -= sent;
  }
  return SendQueue.empty();
}

// Without a socket yet, the flag alone does it: the first Receive closes the connection.
void UserToken::RequestCloseLocked() {
  if (isClosing.exchange(true) || !binding.UserSocket) return;
  binding.UserSocket->Post([self = shared_from_this()] { self->Close(); });
}

void UserToken::Close() {
  std::unique_lock guard(lockSendQueue);
  isClosing = true;
  if (!binding.UserSocket) return;
  TrySendLocked();
  SendQueue = {};
  waitingBoardSize = 0;
  const std::function<void()> released = std::exchange(binding, {}).Released;
  guard.unlock();

  isConnected = false;
  released();
  const std::shared_ptr<Peer> leaving = std::move(peer);
  if (const auto sessionClosed = std::exchange(SessionClosed, nullptr)) sessionClosed(leaving);
  if (leaving) leaving->OnRemoved();
}

}  // namespace tarvocore
