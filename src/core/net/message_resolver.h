#pragma once

#include <array>
#include <functional>

#include "core/net/packet.h"
#include "core/utils/const.h"

namespace tarvocore {

/// Cuts one connection's stream of bytes into whole messages. Used by one thread at a time.
class MessageResolver {
 public:
  using CompletedMessage = std::function<void(Const<ByteSpan> message)>;

  /// Consumes one read and lends each message that it completes, header included, to `callback`.
  /// A header with an impossible length discards the rest of the read; the next read starts a new message.
  void OnReceive(ByteSpan received, const CompletedMessage& callback);

  /// Forgets the message being assembled.
  void ClearBuffer() { currentPosition = 0; }

 private:
  bool ReadUntil(ByteSpan& remainingBytes, size_t positionToRead);
  static int BodySizeOf(ByteSpan header);

  std::array<uint8_t, Constants::PACKET_BUFFER_SIZE> MessageBuffer;
  size_t currentPosition = 0;
};

}  // namespace tarvocore
