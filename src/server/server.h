#pragma once

#include "base/clock.h"
#include "server/backend.h"
#include "server/http/http_server.h"
#include "server/http/routes.h"

namespace tarvo {

/// The running server: it listens from its construction, and finishes the requests it has taken when it ends.
/// Each role is one member here, built on the shared `Backend`.
class Server {
 public:
  Server(const ServerSettings& settings, Clock& clock);
  ~Server();

  /// "http://127.0.0.1:7480"
  std::string Url() const;

 private:
  std::shared_ptr<Backend> backend;
  HttpServer http;
  Routes routes;
  Timer housekeeping;
};

}  // namespace tarvo
