/*
 * Builds the parts that the role asks for and, at the end, drains the routes before it stops HTTP.
 * A battle process has `battles` alone and the other roles have `http`, so where `http` is empty
 * `battles` is set, which `Url` and `Port` rely on.
 */
#include "server/server.h"

#include "base/log.h"
#include "base/strings.h"

namespace tarvo {
namespace {

constexpr double HOUSEKEEPING_SECONDS = 60;

// Holds the backend weakly, so a beat that comes after it has gone does nothing. A storage error
// is logged, and the next beat tries again.
void KeepHouse(const std::weak_ptr<Backend>& weakBackend) {
  try {
    if (const auto backend = weakBackend.lock()) backend->ForgetOldRecords();
  } catch (const StorageError& error) {
    Log::Warning("Old records could not be deleted: {}", error.what());
  }
}

}  // namespace

Server::Server(const ServerSettings& settings, Clock& clock)
    : backend(std::make_shared<Backend>(settings, clock)) {
  if (settings.Role != ServerRole::Backend) {
    battles.emplace(*backend, clock);
    Log::Info("Matches are played at {}:{}", settings.OnlinePublicAddress(), battles->Port());
  }
  if (settings.Role == ServerRole::Battle) return;
  matches.emplace(*backend, clock);
  backend->MatchPort = matches->Port();
  Log::Info("Searches are made at {}:{}", settings.OnlinePublicAddress(), matches->Port());
  http.emplace(settings.Address, settings.Port, settings.Connections, settings.Tls);
  routes.emplace(*backend, *http);
  housekeeping = clock.Every(HOUSEKEEPING_SECONDS, [weak = std::weak_ptr(backend)] { KeepHouse(weak); });
  // Requests are taken last, once the backend knows the match port that games learn from it.
  http->Start(*routes);
}

Server::~Server() {
  // The requests under way, and those that wait, end within a bound even while the database answers nothing.
  backend->Storage.Patience()->EndWaitsSoon();
  if (routes) routes->Drain();
  if (http) http->Stop();
}

std::string Server::Url() const {
  if (!http) return fmt::format("battle://{}:{}", backend->Settings.OnlinePublicAddress(), battles->Port());
  const std::string& address = backend->Settings.Address;
  // An IPv6 address needs brackets before the port: ::1 with port 7480 gives [::1]:7480.
  return fmt::format("{}://{}:{}", http->IsSecure() ? "https" : "http",
                     ContainsText(address, ":") ? "[" + address + "]" : address, http->Port());
}

int Server::Port() const {
  return http ? http->Port() : battles->Port();
}

}  // namespace tarvo
