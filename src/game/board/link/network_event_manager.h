#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "core/net/packet.h"

namespace tarvo {

enum class NETWORK_EVENT : std::uint8_t { Connected, Disconnected, Error };

/// Where the network thread leaves connection events and messages for the main thread. Owned by
/// `BrokerService`.
class NetworkEventManager {
 public:
  void EnqueueNetworkEvent(NETWORK_EVENT event);
  void EnqueueNetworkMessage(tarvocore::PacketPtr message);

  bool HasEvent() const;
  bool HasMessage() const;
  /// Both throw `std::out_of_range` when there is none.
  NETWORK_EVENT DequeueNetworkEvent();
  tarvocore::PacketPtr DequeueNetworkMessage();

 private:
  mutable std::mutex lockEvent;
  std::deque<NETWORK_EVENT> networkEvents;
  std::deque<tarvocore::PacketPtr> networkMessages;
};

}  // namespace tarvo
