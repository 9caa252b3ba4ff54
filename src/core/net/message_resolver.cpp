#include "core/net/message_resolver.h"

#include <algorithm>

namespace tarvocore {
namespace {

constexpr int MAX_BODY_SIZE = Constants::PACKET_BUFFER_SIZE - Constants::HEADERSIZE;

}  // namespace

void MessageResolver::OnReceive(ByteSpan received, const CompletedMessage& callback) {
  while (!received.empty()) {
    if (!ReadUntil(received, Constants::HEADERSIZE)) return;
    const int bodySize = GetBodySize();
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

int MessageResolver::GetBodySize() const {
  return static_cast<int16_t>(MessageBuffer[0] | MessageBuffer[1] << 8);
}

}  // namespace tarvocore
