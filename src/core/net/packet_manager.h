#pragma once

#include <memory>

#include "core/net/packet.h"

namespace tarvocore {

/// The process's pool of idle packets, which spares steady play any allocation of message buffers.
/// It grows by its capacity whenever it runs dry and never shrinks. Usable from any thread.
class PacketManager {
 public:
  /// Starts over with `capacity` idle packets. Without a call the client's capacity applies.
  static void Initialize(int capacity);

  static PacketPtr pop();
  static int IdleCount();

 private:
  friend struct ReturnToPool;

  static void Push(std::unique_ptr<Packet> packet);
};

}  // namespace tarvocore
