#include "server/online/gate.h"

#include "core/net/network_service.h"

namespace tarvo {
namespace {

constexpr double TICK_SECONDS = 0.5;
constexpr int WORKER_COUNT = 4;
constexpr int BACKLOG = 1024;

}  // namespace

Gate::Gate(Backend& backend, Clock& clock, Role givenRole)
    : backend(backend),
      clock(clock),
      role(std::move(givenRole)),
      // Room for one job from each connection, and as many from connections that have just ended.
      workers(std::make_shared<WorkerPool>(WORKER_COUNT, 2 * Limits().Capacity)),
      service(std::make_unique<tarvocore::NetworkService>(role.IsBattleServer ? Limits().Threads : 1)) {
  service->SessionCreated = std::bind_front(&Gate::Admit, this);
  service->SendQueueLimit = Limits().SendQueueBytes;
  service->ConnectionsPerAddress = Limits().ConnectionsPerAddress;
  service->Initialize(role.IsBattleServer, Limits().Capacity);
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

void Gate::Admit(const std::shared_ptr<tarvocore::UserToken>& token) {
  const auto connection = role.Accept(*this, token);
  token->SetPeer(connection);
  const std::lock_guard lock(connectionsMutex);
  connections.push_back(connection);
}

void Gate::Tick() {
  role.Tick();
  const double now = Now();
  const std::lock_guard lock(connectionsMutex);
  std::erase_if(connections, [now](const auto& entry) {
    const auto connection = entry.lock();
    if (connection && connection->IsOverdue(now)) connection->Close();
    return !connection;
  });
}

}  // namespace tarvo
