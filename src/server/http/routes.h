#pragma once

#include "base/fair_worker_pool.h"
#include "base/worker_pool.h"
#include "server/chat/chat_hub.h"
#include "server/http/http_server.h"
#include "server/http/unavailable_log.h"
#include "server/storage/notices.h"

namespace tarvo {

class Backend;
struct Operation;

/// Everything that is served on the HTTP port: the API, chat, pages and content. Decides on the network
/// thread where a request goes, and runs whatever touches storage on its workers.
class Routes : public HttpHandler {
 public:
  Routes(Backend& backend, HttpServer& http);

  /// Finishes the requests that were taken, and turns later ones away as unavailable.
  void Drain();

  void OnRequest(HttpRequest request, Respond respond) override;
  HttpResponse OnOversizedRequest() override;
  ListenerMaker OnSocket(const std::string& path) override;

 private:
  void ServeApi(HttpRequest request, Respond respond);
  /// Puts a log-in's password check in its line: ahead of all when the device proves an earlier log-in to
  /// the account, behind all when its address or its account was guessed at lately.
  void RoutePasswordCheck(const Operation& operation, const HttpRequest& request, const Respond& respond,
                          const std::string& address);
  /// Takes turns with the other checks of `client`, by default of its address.
  void PostPasswordCheck(const Operation& operation, const HttpRequest& request, const Respond& respond,
                         const std::string& address, FairWorkerPool::Priority priority,
                         const std::string& client = {});
  /// Whether `token` is a live device ticket of the account that `field` names, which it spends. On a reader.
  bool ProvesEarlierLogIn(const std::string& token, const std::string& field, const std::string& name);
  HttpResponse ServePage(const HttpRequest& request) const;
  void CheckChatToken(std::string token, ChatHub::OnTokenChecked onChecked);
  void CheckFriends(std::string playerId, std::set<std::string> others, ChatHub::OnFriendsChecked onChecked);
  /// Runs `read` on a reader, which goes on to the next job while what it saw reaches the disk: then the
  /// answer that `read` returns is given. False when the readers are too busy.
  bool PostRead(std::function<std::function<void()>()> read);

  Backend& backend;
  HttpServer& http;
  /// Before the workers, which write to them until they end. The database's failures, and those for want of
  /// memory.
  UnavailableLog unavailableLog;
  UnavailableLog outOfMemoryLog;
  ChatHub chat;
  /// Carries chat to and from the other processes on the same PostgreSQL database. It outlives the network
  /// thread, which publishes through it.
  std::unique_ptr<Notices> notices;
  WorkerPool readers;
  WorkerPool writers;
  /// In each, the addresses take turns.
  FairWorkerPool passwordCheckers;
  FairWorkerPool newPasswordWorkers;
};

}  // namespace tarvo
