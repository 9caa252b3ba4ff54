#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/data/game_mode.h"
#include "server/online/battle_registry.h"
#include "server/online/gate.h"

namespace tarvocore {
class Player;
}

namespace tarvo {

/// Hosts the referees of online matches. It seats the two players whom a room ticket is for: the two to whom
/// a ranked room on it was promised, or two friends whose ids make the ticket. A player who asks for any
/// other room is dismissed at once. It carries their messages to the room on their network threads, and has
/// the result of a ranked match stored. It enters itself in the database's `BattleRegistry` as it starts,
/// says there every few seconds how many rooms it holds, and takes itself out as it ends, so that match
/// servers in any process can send players to it.
class BattleServer {
 public:
  /// Listens and registers, or throws. On a disk too full to register, it registers at a later beat.
  BattleServer(Backend& backend, Clock& clock);
  ~BattleServer();

  int Port() const { return gate.Port(); }
  /// Rooms that still have a player connected.
  int RoomCount() const { return roomCount; }

 private:
  class Connection;
  struct Room;
  /// The room that a ticket opens for a player, and with whom.
  struct Invitation {
    tarvocore::GameMode Mode = tarvocore::GameMode::PVPOnline;
    std::string Partner;
  };

  /// On the clock's thread.
  void Tick();
  /// Finds out, on a worker, whom a room's ticket is for, and then presents the player or sends them away.
  void LookUp(const std::shared_ptr<Connection>& arrival, std::int32_t ticket);
  void Present(const std::shared_ptr<Connection>& arrival, std::int32_t ticket, const Invitation& invitation);
  void SeatPromise(std::int32_t ticket);
  void StopWaiting(Connection& connection);
  void OpenRoom(tarvocore::GameMode mode, const std::array<std::shared_ptr<Connection>, 2>& sides);
  /// How long a finished match was played, on the server's clock, for the two seated players.
  static double SecondsPlayed(const tarvocore::Player& winner, const tarvocore::Player& loser, double now);

  Clock& clock;
  BattleRegistry::Entry entry;
  /// Held while the entry is written; the rest here is guarded by it.
  std::mutex registrationMutex;
  bool isRegistered = false;
  /// On the gate's clock.
  double lastBeat = 0;
  bool isSilent = false;
  std::atomic<int> roomCount = 0;
  /// Guards `waiting`, and is held while a room opens. Play never takes it.
  std::mutex mutex;
  std::multimap<std::int32_t, std::shared_ptr<Connection>> waiting;
  Gate gate;
};

}  // namespace tarvo
