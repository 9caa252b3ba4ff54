#pragma once

#include <memory>

#include "core/net/packet.h"

namespace tarvocore {

/// The process's pool of idle packets, which spares steady play any allocation of message buffers.
/// It grows by its capacity whenever it runs dry and never shrinks. Usable from any thread: each thread keeps
/// a few of the packets that it gives back for itself, and takes those first.
class PacketManager {
 public:
  /// Starts over with `capacity` idle packets, and none kept by the calling thread. Without a call the
  /// client's capacity applies.
  static void Initialize(int capacity);

  static PacketPtr pop();
  /// Those of the pool and those that the calling thread keeps.
  static int IdleCount();

 private:
  friend struct ReturnToPool;

  static void Push(std::unique_ptr<Packet> packet);
};

}  // namespace tarvocore
