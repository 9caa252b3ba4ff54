/*
 * Pairs searching players in rounds that run on a worker. Connections that join or leave only
 * change lists in memory; a tick queues a round, which takes those lists, brings them to the
 * search table, pairs what it finds there and collects the paired searches of its own players in
 * one write. After that it tells these players where their battle server is. A round that fails
 * puts its changes back for the next. Where both locks are held, `roundMutex` is taken before
 * `mutex`.
 */
#include "server/match/match_server.h"

#include "base/encoding.h"
#include "base/log.h"
#include "server/match/pairing.h"
#include "server/online/battle_registry.h"
#include "server/online/ranked_meetings.h"

namespace tarvo {
namespace {

using tarvocore::MessageCode;
using tarvocore::Packet;

/// How often a match server with players searching says that it lives.
constexpr double BEAT_SECONDS = 2;

/// Another process paired one of the same searches at the same moment: the round is undone and tried again.
class PairingClash : public std::runtime_error {
 public:
  PairingClash() : std::runtime_error("a search was paired by another match server") {}
};

std::string NewId() {
  // Twelve random bytes give 24 hexadecimal digits, so that processes on one database can name
  // servers and searches without agreeing on ids.
  return ToHex(SecureRandomBytes(12));
}

}  // namespace

class MatchServer::Connection final : public PlayerConnection {
 public:
  Connection(MatchServer& server, Gate& gate, const std::shared_ptr<tarvocore::UserToken>& token)
      : PlayerConnection(gate, token), server(server) {}

  void ProcessUserOperation(Packet& message) override {
    // One search to a connection. The game also tells this server when it is minimised, which is no concern
    // here.
    if (message.PopMessageCode() == MessageCode::MatchmakeRequest && !std::exchange(hasAsked, true)) {
      server.Join(shared_from_this());
    }
  }

  void OnEnded() override { server.Leave(*this); }
  bool OnDismissed() override {
    server.Leave(*this);
    return true;
  }

 private:
  MatchServer& server;
  bool hasAsked = false;
};

// The gate is declared last, so it is built after, and destroyed before, the state that its
// callbacks use.
MatchServer::MatchServer(Backend& backend, Clock& clock)
    : backend(backend),
      id(NewId()),
      gate(backend, clock,
           {.Port = backend.Settings.Online.MatchPort,
            .Accept = [this](
                          Gate& entrance,
                          const auto& token) { return std::make_shared<Connection>(*this, entrance, token); },
            .Tick = [this] { Tick(); }}) {}

MatchServer::~MatchServer() {
  // The flag comes first, so that a round starting later returns at once; the lock then waits for
  // a running one. Otherwise a round could add searches again after they are withdrawn.
  isStopping = true;
  const std::lock_guard round(roundMutex);
  try {
    backend.Storage.Write([this](Sql& sql) { SearchTable::Withdraw(sql, id); });
  } catch (const std::exception& error) {
    Log::Warning("The searches of a stopping match server are left to fall silent: {}", error.what());
  }
}

void MatchServer::Join(std::shared_ptr<PlayerConnection> connection) {
  SearchTable::Search search{.Id = NewId(),
                             .MatchServer = id,
                             .PlayerId = connection->Who().Id,
                             .Points = connection->Who().Points,
                             .Start = backend.Now()};
  const std::lock_guard lock(mutex);
  // A player dismissed meanwhile has left already, or leaves after this.
  if (!connection->IsServed()) return;
  connection->AllowSeconds(gate.Limits().SearchSeconds);
  searching.emplace(search.Id, std::move(connection));
  joined.push_back(std::move(search));
}

void MatchServer::Leave(const PlayerConnection& connection) {
  const std::lock_guard lock(mutex);
  const auto own =
      std::ranges::find_if(searching, [&](const auto& entry) { return entry.second.get() == &connection; });
  // A connection that never asked for a match, or that has been sent on already, is not here.
  if (own == searching.end()) return;
  // A search still in `joined` has not been taken by a round, so dropping it there is enough. Any
  // other is in the table or in the hands of a running round, and a later round must remove it.
  const auto unsaved = std::ranges::find(joined, own->first, &SearchTable::Search::Id);
  if (unsaved != joined.end()) {
    joined.erase(unsaved);
  } else {
    left.push_back(own->first);
  }
  searching.erase(own);
}

void MatchServer::Tick() {
  // At most one round waits in the queue. When the post is refused the flag is cleared, or no
  // later tick would queue a round.
  if (isStopping || isRoundQueued.exchange(true)) return;
  if (!gate.Workers()->TryPost([this] { RunRound(); })) isRoundQueued = false;
}

void MatchServer::RunRound() {
  const std::lock_guard round(roundMutex);
  // Cleared before the lists are taken, so that a tick from here on can queue another round for
  // whoever joins after the swap.
  isRoundQueued = false;
  if (isStopping) return;
  std::vector<SearchTable::Search> adding;
  std::vector<std::string> removing;
  bool hasSearches = false;
  {
    const std::lock_guard lock(mutex);
    adding.swap(joined);
    removing.swap(left);
    hasSearches = !searching.empty();
  }
  const DateTime now = backend.Now();
  const bool isBeatDue = hasSearches && (!lastBeat || gate.Now() - *lastBeat >= BEAT_SECONDS);
  try {
    // Without changes or a due beat, a round only reads, and goes on to write if that finds work.
    // With nobody searching either, it leaves the database alone.
    if (adding.empty() && removing.empty() && !isBeatDue) {
      bool hasWork = false;
      if (hasSearches) backend.Storage.Read([&](Sql& sql) { hasWork = SearchTable::HasWork(sql, id, now); });
      if (!hasWork) return;
    }
    std::vector<SearchTable::Destination> destinations;
    backend.Storage.Write([&](Sql& sql) {
      if (hasSearches) SearchTable::Beat(sql, id, now);
      for (const SearchTable::Search& search : adding) {
        SearchTable::Add(sql, search);
      }
      for (const std::string& searchId : removing) {
        SearchTable::Remove(sql, searchId);
      }
      PairSearches(sql, now);
      destinations = SearchTable::TakePaired(sql, id);
    });
    // Set only once the write has succeeded, so that a failed round leaves the beat due.
    if (isBeatDue) lastBeat = gate.Now();
    isFailing = false;
    // After the write, so that no player is sent to a room whose promise was undone.
    SendOn(destinations);
  } catch (const std::exception& error) {
    // A clash is expected between match servers and is not logged. Other failures are logged once,
    // until a write succeeds again.
    if (!dynamic_cast<const PairingClash*>(&error) && !std::exchange(isFailing, true)) {
      Log::Warning("Searches cannot be paired for now: {}", error.what());
    }
    // Tried again in the next round.
    const std::lock_guard lock(mutex);
    for (SearchTable::Search& search : adding) {
      // A player may have left while the round ran; that search is listed for removal instead of
      // being added again.
      if (searching.contains(search.Id)) {
        joined.push_back(std::move(search));
      } else {
        left.push_back(search.Id);
      }
    }
    left.insert(left.end(), removing.begin(), removing.end());
  }
}

void MatchServer::PairSearches(Sql& sql, DateTime now) {
  std::vector<SearchTable::Search> searches = SearchTable::Unpaired(sql, now);
  {
    // This server's players who have gone since are not in the table yet.
    const std::lock_guard lock(mutex);
    std::erase_if(searches, [this](const SearchTable::Search& search) {
      return search.MatchServer == id && !searching.contains(search.Id);
    });
  }
  // In the same order as `searches`, since the pairs that come back are used as indexes into it.
  std::vector<Seeker> seekers;
  for (const SearchTable::Search& search : searches) {
    seekers.push_back({search.PlayerId, search.Points, TotalSeconds(now - search.Start)});
  }
  const double rematchSeconds = backend.Settings.Limits.RematchSeconds;
  // With only two seekers the set stays empty, so that a recent match does not count against the
  // only possible pair.
  const auto justMet = rematchSeconds > 0 && seekers.size() > 2
                           ? RankedMeetings::OfSearchers(sql, now - FromSeconds(rematchSeconds))
                           : std::set<RankedMeetings::Pair>{};
  const auto& limits = gate.Limits();
  bool isFull = false;
  for (const auto& [first, second] : PairSeekers(seekers, justMet)) {
    const auto server = BattleRegistry::ChooseForPair(sql, now);
    if (!server) {
      // Pairs made so far stand; the remaining searches stay unpaired in the table for a later
      // round.
      isFull = true;
      break;
    }
    // The promise lasts for the three limits together: with 10, 5 and 30 seconds, it ends 45
    // seconds from now.
    const std::int32_t ticket = BattleRegistry::Promise(
        sql, server->Id, {searches[first].PlayerId, searches[second].PlayerId},
        now + FromSeconds(limits.AuthorizeSeconds + limits.HandshakeSeconds + limits.RoomSeconds));
    const SearchTable::Destination destination{
        .RoomTicket = ticket, .Address = server->Address, .Port = server->Port};
    // Either half can fail when another server was quicker. Throwing undoes the whole write, so
    // that no search stays paired without its partner and no promise is left over.
    if (!SearchTable::Pair(sql, searches[first].Id, destination) ||
        !SearchTable::Pair(sql, searches[second].Id, destination)) {
      throw PairingClash();
    }
  }
  // Logged when room runs out, and again only after a round that did not run out.
  if (isFull && !wasFull) Log::Warning("Players wait: no battle server has room for them");
  wasFull = isFull;
}

void MatchServer::SendOn(const std::vector<SearchTable::Destination>& destinations) {
  for (const SearchTable::Destination& destination : destinations) {
    std::shared_ptr<PlayerConnection> connection;
    {
      const std::lock_guard lock(mutex);
      const auto own = searching.find(destination.SearchId);
      if (own == searching.end()) continue;  // Gone: the other player waits in the room in vain, for a while.
      // Taken out under the lock but sent to after its release, so that joining and leaving need
      // not wait for the sending. When this connection ends later, it finds no search to remove.
      connection = std::move(own->second);
      searching.erase(own);
    }
    connection->AllowSeconds(gate.Limits().HandshakeSeconds);
    connection->Send(*Packet::Create(MessageCode::MatchmakeResponse, destination.Address,
                                     std::to_string(destination.Port), destination.RoomTicket));
  }
}

}  // namespace tarvo
