#include "core/net/packet_manager.h"

#include <algorithm>
#include <iterator>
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

/// The idle packets that one thread keeps back from the pool, a few at most. A thread that gives back what
/// it takes, as one handling a message does, then takes no lock and touches no memory that another thread
/// has just written. They go back to the pool when the thread ends.
struct ThreadCache {
  static constexpr size_t MOST = 32;

  ~ThreadCache();

  std::vector<std::unique_ptr<Packet>> idle;
};

thread_local ThreadCache cache;
/// Set once the cache is gone, for packets given back later as the thread ends.
thread_local bool isCacheGone = false;

void PushToPool(std::unique_ptr<Packet> packet) {
  Pool& pool = Immortal<Pool>();
  std::lock_guard guard(pool.lockPacketPool);
  pool.packetPool.push_back(std::move(packet));
}

ThreadCache::~ThreadCache() {
  isCacheGone = true;
  Pool& pool = Immortal<Pool>();
  std::lock_guard guard(pool.lockPacketPool);
  std::ranges::move(idle, std::back_inserter(pool.packetPool));
}

}  // namespace

void PacketManager::Initialize(int capacity) {
  cache.idle.clear();
  Pool& pool = Immortal<Pool>();
  std::lock_guard guard(pool.lockPacketPool);
  pool.packetPool.clear();
  pool.poolCapacity = std::max(capacity, 1);
  pool.Allocate();
}

PacketPtr PacketManager::pop() {
  if (!isCacheGone && !cache.idle.empty()) {
    PacketPtr packet(cache.idle.back().release());
    cache.idle.pop_back();
    return packet;
  }
  Pool& pool = Immortal<Pool>();
  std::lock_guard guard(pool.lockPacketPool);
  if (pool.packetPool.empty()) pool.Allocate();
  PacketPtr packet(pool.packetPool.back().release());
  pool.packetPool.pop_back();
  return packet;
}

int PacketManager::IdleCount() {
  const size_t cached = isCacheGone ? 0 : cache.idle.size();
  Pool& pool = Immortal<Pool>();
  std::lock_guard guard(pool.lockPacketPool);
  return static_cast<int>(pool.packetPool.size() + cached);
}

void PacketManager::Push(std::unique_ptr<Packet> packet) {
  packet->Owner.reset();
  if (!isCacheGone && cache.idle.size() < ThreadCache::MOST) {
    if (cache.idle.capacity() == 0) cache.idle.reserve(ThreadCache::MOST);
    cache.idle.push_back(std::move(packet));
    return;
  }
  PushToPool(std::move(packet));
}

}  // namespace tarvocore
