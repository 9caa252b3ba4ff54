#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/match/search_table.h"
#include "server/online/gate.h"

namespace tarvo {

/// Pairs the players who ask for a ranked match, and sends both to a battle server with room, with one room
/// ticket. The searches lie in the database, so that the match servers of all the backend processes on it
/// pair their players with each other's. A few times a second, while it has players searching, a match
/// server pairs whatever searches it can and sends on those of its own players whom it or another has paired.
class MatchServer {
 public:
  MatchServer(Backend& backend, Clock& clock);
  ~MatchServer();

  int Port() const { return gate.Port(); }

 private:
  class Connection;

  void Join(std::shared_ptr<PlayerConnection> connection);
  void Leave(const PlayerConnection& connection);
  /// On the clock's thread.
  void Tick();
  /// On a worker, one at a time.
  void RunRound();
  void PairSearches(Sql& sql, DateTime now);
  void SendOn(const std::vector<SearchTable::Destination>& destinations);

  Backend& backend;
  const std::string id;
  std::mutex mutex;
  /// This server's players who are searching, by the id of their search.
  std::map<std::string, std::shared_ptr<PlayerConnection>> searching;
  /// Changes that the next round brings to the table.
  std::vector<SearchTable::Search> joined;
  std::vector<std::string> left;
  /// Held by a round while it runs.
  std::mutex roundMutex;
  std::atomic<bool> isRoundQueued = false;
  std::atomic<bool> isStopping = false;
  // Only in rounds.
  /// On the gate's clock; none yet.
  std::optional<double> lastBeat;
  bool wasFull = false;
  /// The last round failed, and said so.
  bool isFailing = false;
  Gate gate;
};

}  // namespace tarvo
