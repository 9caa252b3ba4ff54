#pragma once

#include <optional>

#include "base/clock.h"
#include "server/backend.h"
#include "server/battle/battle_server.h"
#include "server/http/http_server.h"
#include "server/http/routes.h"
#include "server/match/match_server.h"

namespace tarvo {

/// The running server: it listens from its construction, and finishes the requests it has taken when it ends.
/// Each role is one member here, built on the shared `Backend`; `ServerSettings::Role` says which run.
class Server {
 public:
  Server(const ServerSettings& settings, Clock& clock);
  ~Server();

  /// "http://127.0.0.1:7480", or "https://…" when it speaks TLS; for a battle server alone,
  /// "battle://ADDRESS:PORT", where players reach it.
  std::string Url() const;
  /// The HTTP port, or for a battle server alone, the battle protocol's.
  int Port() const;
  /// Rooms of this process's battle server that still have a player connected.
  int RoomCount() const { return battles ? battles->RoomCount() : 0; }

 private:
  std::shared_ptr<Backend> backend;
  std::optional<BattleServer> battles;
  std::optional<MatchServer> matches;
  std::optional<HttpServer> http;
  std::optional<Routes> routes;
  Timer housekeeping;
};

}  // namespace tarvo
