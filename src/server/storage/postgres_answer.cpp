#include "server/storage/postgres_answer.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "server/storage/sql.h"

namespace tarvo {
namespace {

// How often a wait looks whether the end of all waits has come nearer, as when the process stops.
constexpr std::chrono::milliseconds END_CHECK_INTERVAL{200};

enum class Readiness { Ready, Failed, Late };

/// Until the socket is ready for `events`, or fails.
Readiness AwaitSocket(int socket, short events, std::chrono::steady_clock::time_point deadline,
                      const SqlPatience& patience) {
  if (socket < 0) return Readiness::Failed;
  while (true) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::min(deadline, patience.End()) -
                                                                   std::chrono::steady_clock::now());
    if (left.count() <= 0) return Readiness::Late;
    pollfd watched{.fd = socket, .events = events};
    const int ready = poll(&watched, 1, static_cast<int>(std::min(left, END_CHECK_INTERVAL).count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (watched.revents & (POLLERR | POLLHUP | POLLNVAL))) return Readiness::Failed;
    if (ready > 0) return Readiness::Ready;
  }
}

}  // namespace

bool AwaitConnection(pg_conn* connection, std::chrono::steady_clock::time_point deadline,
                     const SqlPatience& patience) {
  if (PQstatus(connection) == CONNECTION_BAD) return true;
  // As libpq asks: first as though the last poll had asked to write.
  for (PostgresPollingStatusType status = PGRES_POLLING_WRITING;;) {
    if (status == PGRES_POLLING_OK || status == PGRES_POLLING_FAILED) return true;
    // The socket may change from one address of the server to the next.
    const short events = status == PGRES_POLLING_READING ? POLLIN : POLLOUT;
    if (AwaitSocket(PQsocket(connection), events, deadline, patience) == Readiness::Late) return false;
    status = PQconnectPoll(connection);
  }
}

bool AwaitAnswer(pg_conn* connection, std::chrono::steady_clock::time_point deadline,
                 const SqlPatience& patience) {
  if (!connection) return true;
  while (true) {
    const int unsent = PQflush(connection);
    if (unsent < 0 || (unsent == 0 && !PQisBusy(connection))) return true;
    const short events = static_cast<short>(POLLIN | (unsent ? POLLOUT : 0));
    switch (AwaitSocket(PQsocket(connection), events, deadline, patience)) {
      case Readiness::Late:
        return false;
      case Readiness::Failed:
        // What is left to read tells how.
        PQconsumeInput(connection);
        return true;
      case Readiness::Ready:
        if (!PQconsumeInput(connection)) return true;
        break;
    }
  }
}

}  // namespace tarvo
