#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "core/data/game_mode.h"
#include "server/online/gate.h"
#include "server/online/room_tickets.h"

namespace tarvo {

/// Hosts the referees of online matches. It seats the two players whom a room ticket is for, carries their
/// messages to the room on their network threads, and has the result of a ranked match stored.
class BattleServer {
 public:
  BattleServer(Backend& backend, Clock& clock, RoomTickets& tickets);

  int Port() const { return gate.Port(); }
  /// Rooms that still have a player connected.
  int RoomCount() const { return roomCount; }

 private:
  class Connection;
  struct Room;

  void Present(const std::shared_ptr<Connection>& arrival, std::int32_t ticket);
  void StopWaiting(const Connection& connection, std::int32_t ticket);
  void OpenRoom(tarvocore::GameMode mode, const std::array<std::shared_ptr<Connection>, 2>& sides);

  Clock& clock;
  RoomTickets& tickets;
  std::atomic<int> roomCount = 0;
  /// Guards `waiting`, and is held while a room opens. Play never takes it.
  std::mutex mutex;
  std::multimap<std::int32_t, std::shared_ptr<Connection>> waiting;
  Gate gate;
};

}  // namespace tarvo
