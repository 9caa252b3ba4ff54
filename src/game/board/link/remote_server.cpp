/*
 * Turns network callbacks into queue entries and sends through the token. Both references are
 * weak, so a call does nothing once its target is gone.
 */
#include "game/board/link/remote_server.h"

namespace tarvo {

void RemoteServer::OnMessage(tarvocore::Const<tarvocore::ByteSpan> buffer) {
  if (const auto events = EventManager.lock()) {
    events->EnqueueNetworkMessage(tarvocore::Packet::Create(buffer.Value, weak_from_this()));
  }
}

void RemoteServer::OnRemoved() {
  if (const auto events = EventManager.lock()) events->EnqueueNetworkEvent(NETWORK_EVENT::Disconnected);
}

void RemoteServer::Send(const tarvocore::Packet& message) {
  if (const auto connection = Token()) connection->Send(message);
}

}  // namespace tarvo
