#include "server/server.h"

#include "base/log.h"
#include "base/strings.h"

namespace tarvo {
namespace {

constexpr double HOUSEKEEPING_SECONDS = 60;

void KeepHouse(const std::weak_ptr<Backend>& weakBackend) {
  try {
    if (const auto backend = weakBackend.lock()) backend->ForgetOldRecords();
  } catch (const StorageError& error) {
    Log::Warning("Old records could not be deleted: {}", error.what());
  }
}

}  // namespace

Server::Server(const ServerSettings& settings, Clock& clock)
    : backend(std::make_shared<Backend>(settings, clock)),
      tickets(clock),
      battles(*backend, clock, tickets),
      matches(*backend, clock, tickets, battles.Port()),
      http(settings.Address, settings.Port, settings.Connections, settings.Tls),
      routes(*backend, http),
      housekeeping(clock.Every(HOUSEKEEPING_SECONDS, [weak = std::weak_ptr(backend)] { KeepHouse(weak); })) {
  Log::Info("Matches are played at {}:{}", settings.OnlinePublicAddress(), battles.Port());
  backend->MatchPort = matches.Port();
  backend->BattlePort = battles.Port();
  http.Start(routes);
}

Server::~Server() {
  routes.Drain();
  http.Stop();
}

std::string Server::Url() const {
  const std::string& address = backend->Settings.Address;
  return fmt::format("{}://{}:{}", http.IsSecure() ? "https" : "http",
                     ContainsText(address, ":") ? "[" + address + "]" : address, http.Port());
}

}  // namespace tarvo
