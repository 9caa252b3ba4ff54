#pragma once

#include "base/clock.h"
#include "server/backend.h"
#include "server/battle/battle_server.h"
#include "server/http/http_server.h"
#include "server/http/routes.h"
#include "server/match/match_server.h"

namespace tarvo {

/// The running server: it listens from its construction, and finishes the requests it has taken when it ends.
/// Each role is one member here, built on the shared `Backend`.
class Server {
 public:
  Server(const ServerSettings& settings, Clock& clock);
  ~Server();

  /// "http://127.0.0.1:7480", or "https://…" when it speaks TLS.
  std::string Url() const;
  int Port() const { return http.Port(); }
  int RoomCount() const { return battles.RoomCount(); }

 private:
  std::shared_ptr<Backend> backend;
  RoomTickets tickets;
  BattleServer battles;
  MatchServer matches;
  HttpServer http;
  Routes routes;
  Timer housekeeping;
};

}  // namespace tarvo
