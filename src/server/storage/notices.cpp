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

namespace tarvo {
namespace {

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

/// A connection that listens on the channel, or nothing.
Connection Join(const std::string& address) {
  const char* const keys[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
  const char* const values[] = {"10", "tarvo-server notices", address.c_str(), nullptr};
  Connection connection(PQconnectdbParams(keys, values, 1));
  if (PQstatus(connection.get()) != CONNECTION_OK) return nullptr;
  PQsetNoticeProcessor(
      connection.get(), [](void*, const char*) {}, nullptr);
  const Result listening(PQexec(connection.get(), "LISTEN tarvo_chat"));
  if (PQresultStatus(listening.get()) != PGRES_COMMAND_OK) return nullptr;
  return connection;
}

}  // namespace

Notices::Notices(std::string address, Handlers handlers, double tickSeconds)
    : address(std::move(address)),
      handlers(std::move(handlers)),
      tickSeconds(tickSeconds),
      wakeDescriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      firstConnection(Join(this->address).release()),
      thread(StartThread("the thread that hears the other processes",
                         [this](const std::stop_token& stop) { Run(stop); })) {}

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
    if (!connection) connection = Join(address);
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
    const int waitMs = static_cast<int>(std::max(0.0, nextTick - Now()) * 1000) + 1;
    poll(watched, std::size(watched), waitMs);

    uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t read = ::read(wakeDescriptor, &wakes, sizeof wakes);
    std::deque<std::string> sending;
    {
      const std::scoped_lock lock(mutex);
      sending.swap(outgoing);
    }
    for (const std::string& text : sending) {
      const char* parameters[] = {CHANNEL, text.c_str()};
      const Result result(PQexecParams(connection.get(), "SELECT pg_notify($1, $2)", 2, nullptr, parameters,
                                       nullptr, nullptr, 0));
      if (PQresultStatus(result.get()) != PGRES_TUPLES_OK && PQstatus(connection.get()) == CONNECTION_OK) {
        Log::Warning("A chat notice was dropped: {}", Trim(PQresultErrorMessage(result.get())));
      }
    }
    if (!PQconsumeInput(connection.get()) || PQstatus(connection.get()) != CONNECTION_OK) {
      connection.reset();
      continue;
    }
    while (PGnotify* notice = PQnotifies(connection.get())) {
      handlers.OnHeard(notice->extra);
      PQfreemem(notice);
    }
    if (Now() >= nextTick) {
      nextTick = Now() + tickSeconds;
      handlers.OnTick();
    }
  }
}

}  // namespace tarvo
