/*
 * Passes events and messages between threads in two first-in, first-out queues under one mutex.
 * The order between an event and a message is not kept.
 */
#include "game/board/link/network_event_manager.h"

namespace tarvo {
namespace {

template <class T>
T TakeOldest(std::deque<T>& queue) {
  // `at` throws on an empty deque before anything is removed.
  T oldest = std::move(queue.at(0));
  queue.pop_front();
  return oldest;
}

}  // namespace

void NetworkEventManager::EnqueueNetworkEvent(NETWORK_EVENT event) {
  const std::lock_guard lock(lockEvent);
  networkEvents.push_back(event);
}

void NetworkEventManager::EnqueueNetworkMessage(tarvocore::PacketPtr message) {
  const std::lock_guard lock(lockEvent);
  networkMessages.push_back(std::move(message));
}

bool NetworkEventManager::HasEvent() const {
  const std::lock_guard lock(lockEvent);
  return !networkEvents.empty();
}

bool NetworkEventManager::HasMessage() const {
  const std::lock_guard lock(lockEvent);
  return !networkMessages.empty();
}

// Asking and taking lock separately, so the answer of `HasEvent` holds only while one thread does
// the taking.
NETWORK_EVENT NetworkEventManager::DequeueNetworkEvent() {
  const std::lock_guard lock(lockEvent);
  return TakeOldest(networkEvents);
}

tarvocore::PacketPtr NetworkEventManager::DequeueNetworkMessage() {
  const std::lock_guard lock(lockEvent);
  return TakeOldest(networkMessages);
}

}  // namespace tarvo
