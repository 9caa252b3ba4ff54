#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "server/online/gate.h"
#include "server/online/room_tickets.h"

namespace tarvo {

/// Pairs the players who ask for a ranked match, and sends both to the battle server with one room ticket.
class MatchServer {
 public:
  MatchServer(Backend& backend, Clock& clock, RoomTickets& tickets, int battlePort);

  int Port() const { return gate.Port(); }

 private:
  class Connection;

  struct Search {
    std::shared_ptr<PlayerConnection> connection;
    double start;
  };

  void Join(std::shared_ptr<PlayerConnection> connection);
  void Leave(const PlayerConnection& connection);
  void PairWaitingPlayers();
  void Introduce(PlayerConnection& first, PlayerConnection& second);

  RoomTickets& tickets;
  const int battlePort;
  std::mutex mutex;
  /// Oldest first.
  std::vector<Search> searches;
  Gate gate;
};

}  // namespace tarvo
