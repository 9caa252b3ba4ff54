#include "server/battle/battle_server.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/log.h"
#include "core/combat/player.h"
#include "core/progression/backend_keys.h"
#include "core/rules/friend_ticket.h"
#include "core/rules/game_room.h"
#include "server/accounts/player.h"
#include "server/battle/ranked_result.h"
#include "server/online/battle_registry.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;
using tarvocore::MessageCode;
using tarvocore::Packet;

// The game shows it in the player's language.
constexpr const char* NO_SUCH_ROOM = "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_TIMEOUT";

/// What is needed to settle with a player once the room is gone.
struct Finisher {
  explicit Finisher(const tarvocore::Player& player)
      : id(player.PlayFabId), points(player.playerRankPoints), connection(player.Owner) {}

  void Tell(const RankedResult& result) const {
    connection->Send(*Packet::Create(MessageCode::GameResultResponse, result.ToString(), ""));
  }
  void TellOfNoChange() const {
    Tell({.PointsBefore = points, .PointsAfter = points, .Unearned = tarvocore::UNEARNED_NOT_STORED});
  }

  std::string id;
  int points;
  std::shared_ptr<tarvocore::Peer> connection;
};

/// The connections are left open: the game must have read the result before it sees one close.
void SettleRankedMatch(Backend& backend, WorkerPool& workers, const Finisher& winner, const Finisher& loser,
                       bool loserLeft, double secondsPlayed) {
  const auto giveUp = [winner, loser](std::string_view reason) {
    Log::Warning("The win of {} over {} could not be stored: {}", winner.id, loser.id, reason);
    winner.TellOfNoChange();
    loser.TellOfNoChange();
  };
  const bool isQueued = workers.TryPost([=, &backend] {
    try {
      const auto [won, lost] = RankedResult::Store(backend, winner.id, loser.id, loserLeft, secondsPlayed);
      winner.Tell(won);
      loser.Tell(lost);
    } catch (const std::exception& error) {
      giveUp(error.what());
    }
  });
  if (!isQueued) giveUp("the server is too busy, or is stopping");
}

std::shared_ptr<tarvocore::Player> SeatFor(const std::shared_ptr<PlayerConnection>& connection, int side) {
  const Contender& who = connection->Who();
  auto player = std::make_shared<tarvocore::Player>(connection, side);
  player->PlayFabId = who.Id;
  player->playerDisplayName = who.Name;
  player->playerRankPoints = who.Points;
  player->currentRankIndex = who.RankIndex;
  player->loadout = who.Loadout;
  return player;
}

std::vector<std::string> ArenaIds(const TitleData& title) {
  std::vector<std::string> ids;
  for (const auto& arena : title.Arenas) {
    ids.push_back(arena.ID);
  }
  return ids;
}

/// The friend with whom the player makes that ticket, if any.
std::optional<std::string> FriendWithTicket(const std::vector<tarvocore::FriendInfo>& friends,
                                            const std::string& playerId, std::int32_t ticket) {
  const auto friendOf = std::ranges::find_if(friends, [&](const tarvocore::FriendInfo& other) {
    return tarvocore::GetFriendMatchRoomTicket(playerId, other.FriendPlayFabId) == ticket;
  });
  return friendOf == friends.end() ? std::nullopt : std::optional(friendOf->FriendPlayFabId);
}

}  // namespace

/// Owned by its two connections.
struct BattleServer::Room {
  Room(BattleServer& server, GameMode mode, const TitleData& title)
      : count(server.roomCount), referee(mode, title.Battle, ArenaIds(title), server.clock) {
    ++count;
  }
  ~Room() { --count; }

  std::atomic<int>& count;
  tarvocore::GameRoom referee;
};

class BattleServer::Connection final : public PlayerConnection {
 public:
  Connection(BattleServer& server, Gate& gate, const std::shared_ptr<tarvocore::UserToken>& token)
      : PlayerConnection(gate, token), server(server), limits(gate.Limits()) {}

  /// From either player's thread, under the server's lock.
  void TakeSeat(std::shared_ptr<Room> newRoom, int newSide) {
    room = std::move(newRoom);
    side = newSide;
    AllowSeconds(limits.SilenceSeconds);
    isSeated = true;
    // A match in play is never cut for room.
    server.gate.Places().Change(*this, ConnectionPlaces::Standing::Kept);
  }

  void ProcessUserOperation(Packet& message) override {
    const MessageCode code = message.PopMessageCode();
    if (isSeated) {
      NoteActivity(code);
      room->referee.ProcessGameplayMessage(message, side);
    } else if (code == MessageCode::BattleInfoRequest && !roomTicket) {
      roomTicket = message.PopInt32();
      AllowSeconds(limits.RoomSeconds);
      server.LookUp(std::static_pointer_cast<Connection>(shared_from_this()), *roomTicket);
    }
  }

  /// Under the server's lock.
  bool HasLeft() const { return hasLeft; }
  /// The ticket under which it is among the server's `waiting`; guarded by the server's lock.
  std::optional<std::int32_t> WaitingFor;
  /// When, on the server's clock, the player had loaded the battle; none if it has not.
  std::optional<double> LoadedAt() const {
    const double moment = loadedAt;
    return moment < 0 ? std::nullopt : std::optional(moment);
  }

  void OnEnded() override {
    hasLeft = true;
    server.StopWaiting(*this);
    if (!isSeated) return;
    const auto left = std::move(room);
    if (server.gate.IsClosing()) {
      left->referee.Destroy();
    } else {
      left->referee.GameIsFinished(tarvocore::GameRoom::GetOpponentID(side), /*opponentLeft=*/true);
    }
  }

  /// A seated player's game is in the battle, which a lost link ends for it; any other is told.
  bool OnDismissed() override {
    server.StopWaiting(*this);
    if (!isSeated) return true;
    Close();
    return false;
  }

 private:
  /// Until a side has loaded, talking buys it no time; once it has, it outlasts an opponent who never does.
  void NoteActivity(MessageCode code) {
    if (room->referee.gameOver) return;
    if (code == MessageCode::BattleStartRequest && !std::exchange(hasLoaded, true)) {
      loadedAt = server.gate.Now();
      AllowSeconds(2 * limits.SilenceSeconds);
    } else if (hasLoaded) {
      AllowSeconds(limits.SilenceSeconds);
    }
  }

  BattleServer& server;
  const OnlineSettings& limits;
  std::optional<std::int32_t> roomTicket;
  std::atomic<bool> hasLeft = false;
  std::atomic<bool> isSeated = false;
  std::shared_ptr<Room> room;
  int side = 0;
  bool hasLoaded = false;
  std::atomic<double> loadedAt = -1;
};

double BattleServer::SecondsPlayed(const tarvocore::Player& winner, const tarvocore::Player& loser,
                                   double now) {
  // The referee starts the match once both sides have loaded.
  const auto loadedAt = [](const tarvocore::Player& player) {
    return std::static_pointer_cast<Connection>(player.Owner)->LoadedAt();
  };
  const auto winnerLoaded = loadedAt(winner);
  const auto loserLoaded = loadedAt(loser);
  return winnerLoaded && loserLoaded ? now - std::max(*winnerLoaded, *loserLoaded) : 0;
}

BattleServer::BattleServer(Backend& backend, Clock& clock)
    : clock(clock),
      entry({.Id = ToHex(SecureRandomBytes(12)),
             .Address = backend.Settings.OnlinePublicAddress(),
             .Capacity = std::max(1, backend.Settings.Online.Capacity / 2)}),
      gate(backend, clock,
           {.IsBattleServer = true,
            .Port = backend.Settings.Online.BattlePort,
            .Accept = [this](
                          Gate& entrance,
                          const auto& token) { return std::make_shared<Connection>(*this, entrance, token); },
            .Tick = [this] { Tick(); }}) {
  const std::lock_guard lock(registrationMutex);
  entry.Port = gate.Port();
  lastBeat = gate.Now();
  isRegistered = true;
  // At once, so that players can be sent here as soon as this returns. Throws when the database is away.
  try {
    backend.Storage.Write([this, now = backend.Now()](Sql& sql) { BattleRegistry::Beat(sql, entry, now); });
  } catch (const StorageFull& error) {
    // The rest of the server serves what needs no space; the next beats enter it once there is some.
    Log::Warning(
        "Players are sent to this battle server once it is entered in the database, which it tries "
        "every {} seconds: {}",
        BattleRegistry::BEAT_SECONDS, error.what());
    isSilent = true;
  }
}

BattleServer::~BattleServer() {
  const std::lock_guard lock(registrationMutex);
  isRegistered = false;
  try {
    gate.GetBackend().Storage.Write([this](Sql& sql) { BattleRegistry::Withdraw(sql, entry.Id); });
  } catch (const std::exception& error) {
    Log::Warning("A stopping battle server is left to fall silent: {}", error.what());
  }
}

void BattleServer::Tick() {
  const std::lock_guard lock(registrationMutex);
  if (!isRegistered || gate.Now() - lastBeat < BattleRegistry::BEAT_SECONDS) return;
  lastBeat = gate.Now();
  Backend& backend = gate.GetBackend();
  try {
    BattleRegistry::Entry now = entry;
    now.Rooms = roomCount;
    backend.Storage.Write(
        [&now, moment = backend.Now()](Sql& sql) { BattleRegistry::Beat(sql, now, moment); });
    isSilent = false;
  } catch (const std::exception& error) {
    if (!std::exchange(isSilent, true))
      Log::Warning("A battle server could not say that it lives: {}", error.what());
  }
}

void BattleServer::LookUp(const std::shared_ptr<Connection>& arrival, std::int32_t ticket) {
  const bool isQueued = gate.Workers()->TryPost([this, arrival, ticket] {
    const std::string& id = arrival->Who().Id;
    std::optional<BattleRegistry::Players> promisedTo;
    std::vector<tarvocore::FriendInfo> friends;
    try {
      Backend& backend = gate.GetBackend();
      backend.Storage.Read([&](Sql& sql) {
        promisedTo = BattleRegistry::FindPromise(sql, ticket, entry.Id, backend.Now());
        if (!promisedTo) friends = Player(sql, id, backend.Now()).Friends();
      });
    } catch (const std::exception& error) {
      Log::Warning("A room ticket could not be checked: {}", error.what());
      return arrival->Close();
    }
    if (promisedTo) {
      const auto& [first, second] = *promisedTo;
      if (id != first && id != second) {
        gate.Count(Gate::Dismissal::NotTheirRoom);
        return arrival->Close();
      }
      return Present(arrival, ticket, {.Mode = GameMode::PVPOnline, .Partner = id == first ? second : first});
    }
    // Any other number is a friend ticket, or no room at all.
    if (auto partner = FriendWithTicket(friends, id, ticket)) {
      return Present(arrival, ticket, {.Mode = GameMode::PVPOnlineFriends, .Partner = std::move(*partner)});
    }
    if (arrival->Dismiss(NO_SUCH_ROOM)) gate.Count(Gate::Dismissal::NotTheirRoom);
  });
  if (!isQueued) arrival->Close();
}

void BattleServer::Present(const std::shared_ptr<Connection>& arrival, std::int32_t ticket,
                           const Invitation& invitation) {
  const std::lock_guard lock(mutex);
  // One that was dismissed meanwhile has stopped waiting already, or stops after this.
  if (arrival->HasLeft() || !arrival->IsServed()) return;
  const auto [first, last] = waiting.equal_range(ticket);
  const auto partner = std::find_if(first, last, [&](const auto& entry) {
    return entry.second->Who().Id == invitation.Partner && entry.second->IsServed();
  });
  if (partner == last) {
    waiting.emplace(ticket, arrival);
    arrival->WaitingFor = ticket;
    return;
  }
  const auto other = waiting.extract(partner).mapped();
  other->WaitingFor.reset();
  OpenRoom(invitation.Mode, {other, arrival});
  // After the room is counted here, so that a beat in between counts it at least once.
  if (invitation.Mode == GameMode::PVPOnline) SeatPromise(ticket);
}

void BattleServer::SeatPromise(std::int32_t ticket) {
  // A promise that outlives its room lets nobody else in, since its players are seated: one left to expire
  // only counts the room twice until then.
  const bool isQueued = gate.Workers()->TryPost([this, ticket] {
    try {
      gate.GetBackend().Storage.Write(
          [this, ticket](Sql& sql) { BattleRegistry::SeatPromise(sql, ticket, entry.Id); });
    } catch (const std::exception& error) {
      Log::Warning("A used room ticket is left to expire: {}", error.what());
    }
  });
  static_cast<void>(isQueued);
}

void BattleServer::StopWaiting(Connection& connection) {
  const std::lock_guard lock(mutex);
  const auto ticket = std::exchange(connection.WaitingFor, std::nullopt);
  if (!ticket) return;
  const auto [first, last] = waiting.equal_range(*ticket);
  const auto own =
      std::find_if(first, last, [&](const auto& entry) { return entry.second.get() == &connection; });
  if (own != last) waiting.erase(own);
}

void BattleServer::OpenRoom(GameMode mode, const std::array<std::shared_ptr<Connection>, 2>& sides) {
  Backend& backend = gate.GetBackend();
  const auto room = std::make_shared<Room>(*this, mode, backend.Title);
  if (mode == GameMode::PVPOnline) {
    room->referee.onGameFinished = [&backend, &clock = clock, workers = gate.Workers()](
                                       auto& winner, auto& loser, bool loserLeft) {
      SettleRankedMatch(backend, *workers, Finisher(winner), Finisher(loser), loserLeft,
                        SecondsPlayed(winner, loser, clock.Elapsed()));
    };
  }
  // Seats first: a player may answer the battle information at once.
  sides[0]->TakeSeat(room, 0);
  sides[1]->TakeSeat(room, 1);
  try {
    room->referee.EnterGameRoom(SeatFor(sides[0], 0), SeatFor(sides[1], 1), /*isLocal=*/false);
  } catch (const std::exception& error) {
    Log::Warning("A room for {} and {} could not open: {}", sides[0]->Who().Id, sides[1]->Who().Id,
                 error.what());
    sides[0]->Close();
    sides[1]->Close();
  }
}

}  // namespace tarvo
