#include "core/net/packet_manager.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/utils/immortal.h"

namespace tarvocore {
namespace {

struct Pool {
  std::mutex lockPacketPool;
  std::vector<std::unique_ptr<Packet>> packetPool;
  int poolCapacity = Constants::SINGLE_THREAD_NUM_PACKET_POOL_CAPACITY;

  void Allocate() {
    for (int i = 0; i < poolCapacity; ++i) {
      packetPool.push_back(std::make_unique<Packet>());
    }
  }
};

}  // namespace

void PacketManager::Initialize(int capacity) {
  Pool& pool = Immortal<Pool>();
  std::lock_guard guard(pool.lockPacketPool);
  pool.packetPool.clear();
  pool.poolCapacity = std::max(capacity, 1);
  pool.Allocate();
}

PacketPtr PacketManager::pop() {
  Pool& pool = Immortal<Pool>();
  std::lock_guard guard(pool.lockPacketPool);
  if (pool.packetPool.empty()) pool.Allocate();
  PacketPtr packet(pool.packetPool.back().release());
  pool.packetPool.pop_back();
  return packet;
}

int PacketManager::IdleCount() {
  Pool& pool = Immortal<Pool>();
  std::lock_guard guard(pool.lockPacketPool);
  return static_cast<int>(pool.packetPool.size());
}

void PacketManager::Push(std::unique_ptr<Packet> packet) {
  packet->Owner.reset();
  Pool& pool = Immortal<Pool>();
  std::lock_guard guard(pool.lockPacketPool);
  pool.packetPool.push_back(std::move(packet));
}

}  // namespace tarvocore
