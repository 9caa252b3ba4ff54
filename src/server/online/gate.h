#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/worker_pool.h"
#include "server/backend.h"
#include "server/online/connection_places.h"
#include "server/online/live_players.h"
#include "server/online/player_connection.h"

namespace tarvocore {
class NetworkService;
}

namespace tarvo {

/// What the match server and the battle server have in common: a port with its places, workers for storage,
/// and a beat that ends overdue connections. A role holds its gate as its last member, so that connections
/// end while the rest stands.
class Gate {
 public:
  struct Role {
    bool IsBattleServer = false;
    int Port = 0;
    std::function<std::shared_ptr<PlayerConnection>(Gate&, const std::shared_ptr<tarvocore::UserToken>&)>
        Accept;
    /// A few times a second, on the clock's thread.
    std::function<void()> Tick;
  };

  /// Listens at once; throws when it cannot.
  Gate(Backend& backend, Clock& clock, Role role);
  ~Gate();

  int Port() const { return port; }
  Backend& GetBackend() const { return backend; }
  const OnlineSettings& Limits() const { return backend.Settings.Online; }
  ConnectionPlaces& Places() { return places; }
  LivePlayers& Players() { return players; }
  /// Why a player was sent away, as the log counts it: a newer connection took its place, or it asked for a
  /// room that is none of theirs.
  enum class Dismissal { Replaced, NotTheirRoom };
  void Count(Dismissal why) { ++dismissals[static_cast<int>(why)]; }
  double Now() const { return clock.Elapsed(); }
  /// Shared, because a room's timer may finish a match just as the server ends; posting then simply fails.
  const std::shared_ptr<WorkerPool>& Workers() const { return workers; }
  /// The server is ending, so a connection that ends now is not its player's doing.
  bool IsClosing() const { return isClosing; }

 private:
  /// Outlives the gate in a tick that has just begun.
  struct Beat {
    std::mutex mutex;
    Gate* gate = nullptr;
  };

  bool Admit(const std::shared_ptr<tarvocore::UserToken>& token, const std::string& address);
  void Tick();
  /// Counts what was closed or refused, in a line for each kind at most once a minute.
  void Report();

  Backend& backend;
  Clock& clock;
  const Role role;
  const std::shared_ptr<WorkerPool> workers;
  std::atomic<bool> isClosing = false;
  ConnectionPlaces places;
  LivePlayers players;
  std::array<std::atomic<std::int64_t>, 2> dismissals{};
  /// On the clock's thread.
  double lastReport = 0;
  std::mutex connectionsMutex;
  std::vector<std::weak_ptr<PlayerConnection>> connections;
  std::unique_ptr<tarvocore::NetworkService> service;
  int port = 0;
  const std::shared_ptr<Beat> beat = std::make_shared<Beat>();
  Timer timer;
};

}  // namespace tarvo
