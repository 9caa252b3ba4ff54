#include "core/net/message_resolver.h"

#include <algorithm>

namespace tarvocore {
namespace {

constexpr int MAX_BODY_SIZE = Constants::PACKET_BUFFER_SIZE - Constants::HEADERSIZE;

}  // namespace

void MessageResolver::OnReceive(ByteSpan received, const CompletedMessage& callback) {
  while (!received.empty()) {
    // A message that the read holds whole, with nothing of it before, is lent from the read itself.
    if (currentPosition == 0 && received.size() >= Constants::HEADERSIZE) {
      const int bodySize = BodySizeOf(received);
      if (bodySize < 0 || bodySize > MAX_BODY_SIZE) return;
      const size_t messageSize = Constants::HEADERSIZE + bodySize;
      if (received.size() >= messageSize) {
        const ByteSpan message = received.first(messageSize);
        received = received.subspan(messageSize);
        callback(Const(message));
        continue;
      }
    }
    if (!ReadUntil(received, Constants::HEADERSIZE)) return;
    const int bodySize = BodySizeOf(MessageBuffer);
    if (bodySize < 0 || bodySize > MAX_BODY_SIZE) {
      ClearBuffer();
      return;
    }

    const size_t messageSize = Constants::HEADERSIZE + bodySize;
    if (!ReadUntil(received, messageSize)) return;
    ClearBuffer();  // First, so that a callback that throws does not see the message again.
    callback(Const(ByteSpan(MessageBuffer).first(messageSize)));
  }
}

// Moves bytes into the buffer until it holds `positionToRead` of them; false when they run out first.
bool MessageResolver::ReadUntil(ByteSpan& remainingBytes, size_t positionToRead) {
  if (currentPosition >= positionToRead) return true;
  const size_t count = std::min(remainingBytes.size(), positionToRead - currentPosition);
  std::copy_n(remainingBytes.begin(), count, MessageBuffer.begin() + currentPosition);
  remainingBytes = remainingBytes.subspan(count);
  currentPosition += count;
  return currentPosition == positionToRead;
}

int MessageResolver::BodySizeOf(ByteSpan header) {
  return static_cast<int16_t>(header[0] | header[1] << 8);
}

}  // namespace tarvocore
