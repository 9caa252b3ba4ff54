#include "server/online/gate.h"

#include "base/log.h"
#include "core/net/network_service.h"
#include "server/api/rate_limiter.h"

namespace tarvo {
namespace {

constexpr double TICK_SECONDS = 0.5;
constexpr int WORKER_COUNT = 4;
constexpr int BACKLOG = 1024;
/// How often the log counts the connections that were closed or refused, when there were any.
constexpr double REPORT_SECONDS = 60;

/// Buffers beyond the places, for the connections that were closed to make room and have not yet let go of
/// theirs: a new connection finds none only while more than that many are closing at once.
int ClosingRoom(int capacity) {
  constexpr int SHARE = 8;
  constexpr int LEAST = 16;
  return capacity / SHARE + LEAST;
}

}  // namespace

Gate::Gate(Backend& backend, Clock& clock, Role givenRole)
    : backend(backend),
      clock(clock),
      role(std::move(givenRole)),
      // Room for one job from each connection, and as many from connections that have just ended.
      workers(std::make_shared<WorkerPool>("a match server's worker thread", WORKER_COUNT,
                                           2 * Limits().Capacity)),
      places(Limits().Capacity, Limits().ConnectionsPerAddress),
      service(std::make_unique<tarvocore::NetworkService>(role.IsBattleServer ? Limits().Threads : 1)) {
  service->Admission = std::bind_front(&Gate::Admit, this);
  service->SendQueueLimit = Limits().SendQueueBytes;
  service->Initialize(role.IsBattleServer, Limits().Capacity + ClosingRoom(Limits().Capacity));
  port = service->Listen(backend.Settings.OnlineListenAddress(), role.Port, BACKLOG);

  beat->gate = this;
  timer = clock.Every(TICK_SECONDS, [beat = beat] {
    const std::lock_guard lock(beat->mutex);
    if (beat->gate) beat->gate->Tick();
  });
}

Gate::~Gate() {
  isClosing = true;
  {
    const std::lock_guard lock(beat->mutex);
    beat->gate = nullptr;
  }
  // First, so that the results of finished matches are stored and can still be sent.
  workers->Stop();
  service.reset();
}

bool Gate::Admit(const std::shared_ptr<tarvocore::UserToken>& token, const std::string& address) {
  const auto connection = role.Accept(*this, token);
  if (!places.Enter(connection, AddressKey(address))) return false;
  token->SetPeer(connection);
  const std::lock_guard lock(connectionsMutex);
  connections.push_back(connection);
  return true;
}

void Gate::Tick() {
  role.Tick();
  Report();
  const double now = Now();
  const std::lock_guard lock(connectionsMutex);
  std::erase_if(connections, [now](const auto& entry) {
    const auto connection = entry.lock();
    if (connection && connection->IsOverdue(now)) connection->Close();
    return !connection;
  });
}

void Gate::Report() {
  if (Now() - lastReport < REPORT_SECONDS) return;
  lastReport = Now();
  if (const auto closed = places.TakeClosedForRoom(); closed.Waiting + closed.Idle > 0) {
    Log::Warning(
        "The {} server was full: {} connections that had not authorised and {} of players who were not in a "
        "match were closed to make room",
        role.IsBattleServer ? "battle" : "match", closed.Waiting, closed.Idle);
  }
  const std::int64_t replaced = dismissals[static_cast<int>(Dismissal::Replaced)].exchange(0);
  const std::int64_t refused = dismissals[static_cast<int>(Dismissal::NotTheirRoom)].exchange(0);
  if (replaced + refused == 0) return;
  if (role.IsBattleServer) {
    Log::Warning(
        "The battle server dismissed {} connections whose players had connected again, and refused {} asks "
        "for rooms that were none of theirs",
        replaced, refused);
  } else {
    Log::Warning("The match server dismissed {} connections whose players had connected again", replaced);
  }
}

}  // namespace tarvo
