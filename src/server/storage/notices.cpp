/*
 * Passes texts between processes through PostgreSQL's LISTEN and pg_notify. Publish queues a text
 * under the mutex and writes to an eventfd; the thread in Run polls that descriptor together with
 * the connection's socket, sends the queued texts one by one and hands what it hears to the
 * handlers. Once that thread runs, it alone uses the connection, so a slow handler or answer holds
 * up sending, hearing and ticks alike.
 */
#include "server/storage/notices.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <utility>

#include "base/log.h"
#include "base/strings.h"
#include "base/threads.h"
#include "server/storage/postgres_answer.h"
#include "server/storage/postgres_hosts.h"
#include "server/storage/sql.h"

namespace tarvo {
namespace {

// The LISTEN statement in Join spells this name out again, so the two must change together.
constexpr const char* CHANNEL = "tarvo_chat";
constexpr int REJOIN_PAUSE_MS = 1000;
constexpr std::size_t MAX_QUEUED = 10'000;

struct Release {
  void operator()(PGconn* connection) const { PQfinish(connection); }
  void operator()(PGresult* result) const { PQclear(result); }
};

using Connection = std::unique_ptr<PGconn, Release>;
using Result = std::unique_ptr<PGresult, Release>;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Empty when the server answered what `sent` tells was sent without an error, and otherwise why not, unless
/// the connection was lost, which is dropped, and so is one whose server did not answer in time.
std::string Failure(Connection& connection, int sent, const SqlPatience& patience) {
  // One deadline covers all results of the statement. They are read until libpq gives none, even
  // after an error, because it refuses a new statement before then.
  const auto deadline = patience.Deadline(patience.Each());
  std::string failure;
  if (sent != 1) failure = Trim(PQerrorMessage(connection.get()));
  while (sent == 1) {
    if (!AwaitAnswer(connection.get(), deadline, patience)) {
      connection.reset();
      return fmt::format("the database did not answer within {:g} s",
                         std::chrono::duration<double>(patience.Each()).count());
    }
    const Result result(PQgetResult(connection.get()));
    if (!result) break;
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && failure.empty()) {
      failure = Trim(PQresultErrorMessage(result.get()));
    }
  }
  // An empty text can mean a lost connection as well as success; only a null connection tells them
  // apart.
  if (PQstatus(connection.get()) == CONNECTION_OK) return failure;
  connection.reset();
  return "";
}

/// A connection that listens on the channel, or nothing.
Connection Join(const std::string& address, const SqlPatience& patience) {
  const auto deadline = patience.Deadline(patience.Each());
  Connection connection;
  try {
    connection.reset(
        StartPostgresConnection("tarvo-server notices", address, deadline, patience.Each(), patience));
  } catch (const StorageUnavailable&) {
    return nullptr;
  }
  if (!AwaitConnection(connection.get(), deadline, patience)) return nullptr;
  if (PQstatus(connection.get()) != CONNECTION_OK) return nullptr;
  PQsetNoticeProcessor(
      connection.get(), [](void*, const char*) {}, nullptr);
  if (PQsetnonblocking(connection.get(), 1) != 0) return nullptr;
  if (!Failure(connection, PQsendQuery(connection.get(), "LISTEN tarvo_chat"), patience).empty()) {
    return nullptr;
  }
  return connection;
}

}  // namespace

// Joins on the caller's thread, which may wait for the database, and leaves firstConnection null
// if that fails, for Run to try again. The thread is the last member, so what Run reads is set
// before it starts.
Notices::Notices(std::string address, Handlers handlers, double tickSeconds,
                 std::shared_ptr<const SqlPatience> patience)
    : address(std::move(address)),
      handlers(std::move(handlers)),
      tickSeconds(tickSeconds),
      patience(std::move(patience)),
      wakeDescriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      firstConnection(Join(this->address, *this->patience).release()),
      thread(StartThread("the thread that hears the other processes",
                         [this](const std::stop_token& stop) { Run(stop); })) {}

// The stop is requested before the wake, or the thread could use up the wake, see no stop and
// sleep again. The descriptor is closed only after the join, as Run still polls it until then.
Notices::~Notices() {
  thread.request_stop();
  Wake();
  thread.join();
  Connection unused(firstConnection);
  close(wakeDescriptor);
}

void Notices::Publish(std::string text) {
  {
    const std::scoped_lock lock(mutex);
    if (outgoing.size() >= MAX_QUEUED) return;
    outgoing.push_back(std::move(text));
  }
  Wake();
}

void Notices::Wake() const {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeDescriptor, &one, sizeof one);
}

void Notices::Run(const std::stop_token& stop) {
  Connection connection(std::exchange(firstConnection, nullptr));
  bool isJoined = false;
  bool wasAway = false;
  double nextTick = 0;
  while (!stop.stop_requested()) {
    if (!connection) connection = Join(address, *patience);
    if (!connection) {
      isJoined = false;
      if (!std::exchange(wasAway, true)) Log::Warning("Chat between server processes waits for the database");
      pollfd wake{.fd = wakeDescriptor, .events = POLLIN};
      poll(&wake, 1, REJOIN_PAUSE_MS);
      const std::scoped_lock lock(mutex);
      outgoing.clear();
      continue;
    }
    if (!std::exchange(isJoined, true)) {
      wasAway = false;
      nextTick = Now() + tickSeconds;
      handlers.OnJoined();
    }
    pollfd watched[] = {{.fd = PQsocket(connection.get()), .events = POLLIN},
                        {.fd = wakeDescriptor, .events = POLLIN}};
    // The added 1 keeps a last fraction of a millisecond from becoming a wait of 0 that spins: 0.4
    // ms left gives 0 + 1 = 1 ms.
    const int waitMs = static_cast<int>(std::max(0.0, nextTick - Now()) * 1000) + 1;
    poll(watched, std::size(watched), waitMs);

    uint64_t wakes = 0;
    // One read clears all wakes so far. It comes before the queue is taken, so a text queued after
    // the swap wakes the next poll; a later read could swallow its wake.
    [[maybe_unused]] const ssize_t read = ::read(wakeDescriptor, &wakes, sizeof wakes);
    std::deque<std::string> sending;
    {
      const std::scoped_lock lock(mutex);
      sending.swap(outgoing);
    }
    for (const std::string& text : sending) {
      const char* parameters[] = {CHANNEL, text.c_str()};
      const int sent = PQsendQueryParams(connection.get(), "SELECT pg_notify($1, $2)", 2, nullptr, parameters,
                                         nullptr, nullptr, 0);
      const std::string failure = Failure(connection, sent, *patience);
      if (!failure.empty()) Log::Warning("A chat notice was dropped: {}", failure);
      if (!connection) break;
    }
    // Done even when only the eventfd ended the poll: notices that arrived with the answers above
    // already lie in libpq, and the socket would not turn readable for them.
    if (!connection || !PQconsumeInput(connection.get()) || PQstatus(connection.get()) != CONNECTION_OK) {
      connection.reset();
      continue;
    }
    while (PGnotify* notice = PQnotifies(connection.get())) {
      handlers.OnHeard(notice->extra);
      PQfreemem(notice);
    }
    if (Now() >= nextTick) {
      // Counted from now, so that ticks missed during a long wait are not made up in a burst.
      nextTick = Now() + tickSeconds;
      handlers.OnTick();
    }
  }
}

}  // namespace tarvo
