#include "server/http/routes.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <thread>

#include "base/address_space.h"
#include "base/log.h"
#include "base/memory_cap.h"
#include "base/strings.h"
#include "core/progression/chat_texts.h"
#include "server/accounts/accounts.h"
#include "server/accounts/secrets.h"
#include "server/accounts/tickets.h"
#include "server/api/operations.h"
#include "server/http/content_route.h"

namespace tarvo {
namespace {

using enum BackendErrorCode;
using namespace std::chrono_literals;

constexpr std::string_view API_PREFIX = "/v1/";
constexpr int MAX_REQUEST_DEPTH = 16;
constexpr int TOO_MANY_STATUS = 429;
constexpr int UNAVAILABLE_STATUS = 503;
// What a busy or overloaded server tells a client to wait.
constexpr std::chrono::seconds MOMENT{1};

// While the database is unavailable, or memory short, how long its cause goes unrepeated in the log: long
// enough that a flood of failing requests writes few lines, short enough that the log shows that it lasts.
constexpr std::chrono::seconds UNAVAILABLE_LOG_QUIET_TIME{10};

// Each reader warms a database connection of its own, so few are faster than many.
constexpr int READER_COUNT = 3;
// Writers mostly wait for the disk, and the more of them wait, the more changes share one flush.
constexpr int WRITER_COUNT = 32;
constexpr std::size_t MAX_QUEUED_REQUESTS = 4096;
// A password hash takes a core and tens of MB for a moment. Log-ins and new passwords wait in a queue of this
// many each and hash on workers of their own, new passwords on a quarter as many: so a flood of registrations
// takes neither a worker nor much of the processor from a log-in.
constexpr std::size_t MAX_QUEUED_PASSWORDS = 128;
constexpr int FEWEST_PASSWORD_WORKERS = 2;
constexpr int MOST_PASSWORD_WORKERS = 256;
constexpr std::int64_t PASSWORD_MEMORY_SHARE = 4;
constexpr int NEW_PASSWORD_WORKER_SHARE = 4;
/// Hashes are bound by memory as much as by the cores: beyond this share, the guesses of addresses that gave
/// wrong passwords would slow every other check as well. On 15 cores, a quarter checked more guesses a second
/// than half did, and a log-in beside them took half as long.
constexpr int WRONG_PASSWORD_WORKER_SHARE = 4;
// Beside the hashes and the threads' heaps, what the address space grows by as the server serves: a step of
// the process's heap, the thread that is still to start, connections and the database's caches.
constexpr std::int64_t SERVING_ROOM_BYTES = std::int64_t{128} << 20;
constexpr std::int64_t MB = 1 << 20;
// How often each process tells the others through the database that it lives.
constexpr double RELAY_TICK_SECONDS = 10;

HttpResponse JsonResponse(int status, const Json& body) {
  return {.Status = status, .ContentType = "application/json", .Body = body.Dump()};
}

/// A refusal by a rate or a bound says when to try again, where it knows, and otherwise in a moment.
HttpResponse ErrorResponse(BackendErrorCode code, std::string message, std::chrono::seconds retryAfter = {}) {
  HttpResponse response =
      JsonResponse(HttpStatusOf(code), ToJson(tarvocore::BackendError{code, std::move(message)}));
  if (response.Status == TOO_MANY_STATUS || response.Status == UNAVAILABLE_STATUS) {
    response.RetryAfterSeconds = static_cast<int>((retryAfter > 0s ? retryAfter : MOMENT).count());
  }
  return response;
}

int DepthOf(const Json& value) {
  int inner = 0;
  if (value.IsArray()) {
    for (const Json& item : value.AsArray())
      inner = std::max(inner, DepthOf(item));
  } else if (value.IsObject()) {
    for (const auto& [name, member] : value.AsObject())
      inner = std::max(inner, DepthOf(member));
  } else {
    return 0;
  }
  return inner + 1;
}

constexpr const char* UNAVAILABLE_DATABASE = "The server's database is unavailable: try again in a moment";

HttpResponse RunOperation(Backend& backend, const Operation& operation, const HttpRequest& request,
                          UnavailableLog& unavailable, UnavailableLog& outOfMemory) {
  try {
    const Json body = request.Body.empty() ? Json::Object() : Json::Parse(request.Body);
    RefuseUnless(body.IsObject(), InvalidParams, "The body must be a JSON object");
    RefuseUnless(DepthOf(body) <= MAX_REQUEST_DEPTH, InvalidParams, "The body is nested too deeply");
    return JsonResponse(200, operation.Run(Request(backend, body, request)));
  } catch (const ApiError& error) {
    return ErrorResponse(error.Code, error.what(), error.RetryAfter);
  } catch (const JsonError& error) {
    return ErrorResponse(InvalidParams, error.what());
  } catch (const StorageUnavailable& error) {
    unavailable.Note(operation.Name, error.what());
    return ErrorResponse(ServiceUnavailable, UNAVAILABLE_DATABASE);
  } catch (const StorageFull& error) {
    // As PostgreSQL's full disk is: nothing was kept, and the change may well be taken once room is freed.
    unavailable.Note(operation.Name, error.what());
    return ErrorResponse(ServiceUnavailable, UNAVAILABLE_DATABASE);
  } catch (const std::bad_alloc& error) {
    // Under a bound on the address space, such as a password's hash: the room may come free in a moment.
    outOfMemory.Note(operation.Name, error.what());
    return ErrorResponse(ServiceUnavailable, "The server is busy");
  } catch (const std::exception& error) {
    Log::Error("{} failed: {}", operation.Name, error.what());
    return ErrorResponse(InternalError, "The server could not complete the request");
  }
}

/// The machine's memory, or less where the bound on the process's address space or the cap on its group's
/// memory is less: a hash that finds no room under the first fails its log-in, and under the second the
/// system ends the server.
std::int64_t UsableMemory() {
  std::int64_t memory = std::int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE);
  for (const std::optional<std::int64_t> bound : {AddressSpaceBound(), MemoryCapBytes()}) {
    if (bound) memory = memory > 0 ? std::min(memory, *bound) : *bound;
  }
  return memory;
}

/// One for each core, unless the operator chose, as far as a quarter of the memory goes for them and for the
/// workers of new passwords.
int PasswordCheckerCount(int chosen) {
  if (chosen > 0) return chosen;
  const std::int64_t memory = UsableMemory();
  const std::int64_t byMemory = memory > 0
                                    ? memory / PASSWORD_MEMORY_SHARE / std::int64_t(PasswordHashBytes()) *
                                          NEW_PASSWORD_WORKER_SHARE / (NEW_PASSWORD_WORKER_SHARE + 1)
                                    : MOST_PASSWORD_WORKERS;
  const auto cores = std::int64_t{std::thread::hardware_concurrency()};
  return static_cast<int>(
      std::clamp<std::int64_t>(std::min(cores, byMemory), FEWEST_PASSWORD_WORKERS, MOST_PASSWORD_WORKERS));
}

int WrongPasswordCheckerCount(const ServerSettings& settings) {
  const int checkers = PasswordCheckerCount(settings.PasswordWorkers);
  if (settings.WrongPasswordWorkers > 0) return std::min(settings.WrongPasswordWorkers, checkers);
  return std::max(1, checkers / WRONG_PASSWORD_WORKER_SHARE);
}

int NewPasswordWorkerCount(int chosen) {
  return std::max(1, PasswordCheckerCount(chosen) / NEW_PASSWORD_WORKER_SHARE);
}

/// Under a bound on the address space, once the threads are up and their stacks take their room, what the
/// bound leaves must hold a hash on each password worker at once, the heaps that the threads may yet make,
/// and room to serve. Otherwise the server would run, yet fail log-ins and registrations. Under a cap on the
/// memory of the process's group, what the server holds already and a hash on each password worker at once
/// must fit with room to serve, or a burst of log-ins would have the system end the server.
void CheckRoomForHashes(int passwordWorkers) {
  const std::int64_t hashes = passwordWorkers * std::int64_t(PasswordHashBytes());
  if (const std::optional<std::int64_t> bound = AddressSpaceBound()) {
    const std::int64_t room = *bound - AddressSpaceInUse();
    const std::int64_t needed =
        hashes + (ThreadHeapCount(*bound) - 1) * THREAD_HEAP_BYTES + SERVING_ROOM_BYTES;
    if (room < needed) {
      throw std::runtime_error(fmt::format(
          "the bound on the address space (ulimit -v) leaves {} MB, where {} password workers need {} MB at "
          "once: raise ulimit -v or lower --password-workers",
          std::max<std::int64_t>(room, 0) / MB, passwordWorkers, needed / MB));
    }
  }
  if (const std::optional<std::int64_t> cap = MemoryCapBytes()) {
    const std::int64_t room = *cap - MemoryInUse();
    const std::int64_t needed = hashes + SERVING_ROOM_BYTES;
    if (room < needed) {
      throw std::runtime_error(fmt::format(
          "the cap on the memory of the server's control group leaves {} MB, where {} password workers need "
          "{} MB at once: raise the cap or lower --password-workers",
          std::max<std::int64_t>(room, 0) / MB, passwordWorkers, needed / MB));
    }
  }
}

std::string EscapeHtml(std::string_view text) {
  return ReplaceAll(ReplaceAll(text, "&", "&amp;"), "<", "&lt;");
}

HttpResponse RenderPage(const Page& page) {
  constexpr std::string_view STYLE =
      "body{background:#1B1638;color:#FFF4DC;font:18px/1.5 sans-serif;max-width:36em;margin:3em auto;"
      "padding:0 1em}h1{color:#FFC247}";
  std::string html = fmt::format(
      "<!doctype html>\n<meta name=viewport content=\"width=device-width\">\n<title>Tarvo: {0}</title>\n"
      "<style>{1}</style>\n<h1>{0}</h1>\n",
      EscapeHtml(page.Title), STYLE);
  for (const std::string& paragraph : page.Paragraphs) {
    html += fmt::format("<p>{}</p>\n", EscapeHtml(paragraph));
  }
  return {.ContentType = "text/html; charset=utf-8", .Body = std::move(html)};
}

}  // namespace

Routes::Routes(Backend& backend, HttpServer& http)
    : backend(backend),
      http(http),
      unavailableLog(UNAVAILABLE_LOG_QUIET_TIME),
      outOfMemoryLog(UNAVAILABLE_LOG_QUIET_TIME),
      chat(
          std::bind_front(&Routes::CheckChatToken, this), std::bind_front(&Routes::CheckFriends, this),
          tarvocore::FriendshipAndChallengeTexts(backend.Title.Battle->Gameplay),
          [&backend] { return backend.Now(); }, backend.Settings.Connections.ChatDevicesPerPlayer),
      readers("a reader thread", READER_COUNT, MAX_QUEUED_REQUESTS),
      writers("a writer thread", WRITER_COUNT, MAX_QUEUED_REQUESTS),
      passwordCheckers("a password checker thread", PasswordCheckerCount(backend.Settings.PasswordWorkers),
                       MAX_QUEUED_PASSWORDS, WrongPasswordCheckerCount(backend.Settings)),
      newPasswordWorkers("a new password thread", NewPasswordWorkerCount(backend.Settings.PasswordWorkers),
                         MAX_QUEUED_PASSWORDS) {
  backend.OnFriendshipEnded = [this](const std::string& playerId, const std::string& otherId) {
    this->http.Post([this, playerId, otherId] { chat.EndFriendship(playerId, otherId); });
  };
  if (IsPostgresAddress(backend.Settings.Database)) {
    chat.Relay([this](std::string text) { notices->Publish(std::move(text)); });
    notices = std::make_unique<Notices>(
        backend.Settings.Database,
        Notices::Handlers{
            .OnHeard =
                [this](const std::string& text) { this->http.Post([this, text] { chat.OnRelayed(text); }); },
            .OnJoined = [this] { this->http.Post([this] { chat.OnRelayJoined(); }); },
            .OnTick = [this] { this->http.Post([this] { chat.OnRelayTick(); }); }},
        RELAY_TICK_SECONDS, backend.Storage.Patience());
  }
  CheckRoomForHashes(PasswordCheckerCount(backend.Settings.PasswordWorkers) +
                     NewPasswordWorkerCount(backend.Settings.PasswordWorkers));
}

void Routes::Drain() {
  readers.Stop();
  writers.Stop();
  passwordCheckers.Stop();
  newPasswordWorkers.Stop();
  backend.OnFriendshipEnded = nullptr;
}

void Routes::OnRequest(HttpRequest request, Respond respond) {
  if (request.Method == "POST" && request.Path.starts_with(API_PREFIX)) {
    ServeApi(std::move(request), std::move(respond));
  } else if (request.Method != "GET") {
    respond({.Status = 405, .Body = "Method not allowed"});
  } else if (request.Path.starts_with(CONTENT_PREFIX)) {
    respond(ServeContent(backend, request));
  } else {
    respond(ServePage(request));
  }
}

HttpResponse Routes::OnOversizedRequest() {
  return ErrorResponse(RequestTooLarge, "The request is too large");
}

HttpHandler::ListenerMaker Routes::OnSocket(const std::string& path) {
  if (path != "/chat") return nullptr;
  return [this](MessageSocket& socket) { return chat.Connect(socket); };
}

void Routes::ServeApi(HttpRequest request, Respond respond) {
  const Operation* operation = FindOperation(std::string_view(request.Path).substr(API_PREFIX.size()));
  if (!operation) {
    respond(ErrorResponse(UnknownOperation, "There is no such operation"));
    return;
  }
  const bool hashes = operation->RunsIn == Lane::Password || operation->RunsIn == Lane::NewPassword;
  // Refused here, before they queue: a password's hash is slow enough that a few addresses could hold up
  // everybody's log-ins.
  const std::string address = hashes ? ClientAddress(request, backend.Settings.TrustedProxy) : "";
  if (hashes) {
    const auto wait = backend.Throttles.Passwords.Take(address);
    if (wait != wait.zero()) {
      respond(ErrorResponse(TooManyAttempts, "Too many attempts from this address: try again in a minute",
                            RetryAfter(wait)));
      return;
    }
  }
  if (operation->RunsIn == Lane::Password) return RoutePasswordCheck(*operation, request, respond, address);
  bool taken = false;
  if (hashes) {
    taken = newPasswordWorkers.TryPost(
        address,
        [this, operation, request = std::move(request), respond] {
          respond(RunOperation(backend, *operation, request, unavailableLog, outOfMemoryLog));
        },
        [respond] { respond(ErrorResponse(ServiceUnavailable, "The server is busy")); });
  } else if (operation->RunsIn == Lane::Reading) {
    taken = PostRead([this, operation, request = std::move(request), respond]() mutable {
      // Moved, so that the job holds no second share of the session for its thread to end.
      return [respond = std::move(respond),
              response = RunOperation(backend, *operation, request, unavailableLog,
                                      outOfMemoryLog)]() mutable { respond(std::move(response)); };
    });
  } else {
    taken = writers.TryPost([this, operation, request = std::move(request), respond] {
      respond(RunOperation(backend, *operation, request, unavailableLog, outOfMemoryLog));
    });
  }
  if (!taken) respond(ErrorResponse(ServiceUnavailable, "The server is busy"));
}

void Routes::RoutePasswordCheck(const Operation& operation, const HttpRequest& request,
                                const Respond& respond, const std::string& address) {
  // A body that does not read is answered by the check itself, in its turn. Bodies are small.
  const Json body = Json::TryParse(request.Body).value_or(Json());
  const std::string field = operation.Name == "LoginWithEmail" ? "Email" : "Username";
  const Json& name = body[field];
  // Otherwise each guessing address, or each address that guesses one account, would put a hash ahead of
  // every honest log-in.
  const bool isGuessing = backend.Throttles.WrongPasswords.Contains(address) ||
                          (name.IsString() && backend.Throttles.GuessedAccounts.Contains(
                                                  GuessedAccountKey(field, name.AsString())));
  const FairWorkerPool::Priority usual =
      isGuessing ? FairWorkerPool::Priority::Deferred : FairWorkerPool::Priority::Normal;
  const std::string token = DeviceTokenOf(body);
  if (token.empty() || !name.IsString())
    return PostPasswordCheck(operation, request, respond, address, usual);
  // The proof is looked up by a reader, since this thread touches no storage.
  const bool isLookedUp = readers.TryPost(
      [this, &operation, request, respond, address, usual, token, field, name = name.AsString()] {
        if (!ProvesEarlierLogIn(token, field, name))
          return PostPasswordCheck(operation, request, respond, address, usual);
        // Ahead of all, the accounts take turns: one who holds many of them gets no more turns by many
        // addresses.
        PostPasswordCheck(operation, request, respond, address, FairWorkerPool::Priority::First,
                          GuessedAccountKey(field, name));
      });
  if (!isLookedUp) PostPasswordCheck(operation, request, respond, address, usual);
}

void Routes::PostPasswordCheck(const Operation& operation, const HttpRequest& request, const Respond& respond,
                               const std::string& address, FairWorkerPool::Priority priority,
                               const std::string& client) {
  const bool taken = passwordCheckers.TryPost(
      client.empty() ? address : client,
      [this, &operation, request, respond, address] {
        respond(RunOperation(backend, operation, request, unavailableLog, outOfMemoryLog));
        // The address's checks that came together with this one wait behind everybody else's as well.
        if (backend.Throttles.WrongPasswords.Contains(address)) passwordCheckers.Defer(address);
      },
      [respond] { respond(ErrorResponse(ServiceUnavailable, "The server is busy")); }, priority);
  if (!taken) respond(ErrorResponse(ServiceUnavailable, "The server is busy"));
}

bool Routes::ProvesEarlierLogIn(const std::string& token, const std::string& field, const std::string& name) {
  bool proves = false;
  try {
    backend.Storage.Write([&](Sql& sql) {
      const Accounts accounts(sql);
      const std::optional<Account> account =
          field == "Email" ? accounts.ByEmail(name) : accounts.ByUsername(name);
      // Spent by the proof, whatever the password: otherwise one token would put any number of guesses,
      // one after another or sent at once, ahead of every other log-in. A good password hands a new one.
      proves = account && TakeTicket(sql, account->Id, token, TicketPurpose::Device, backend.Now());
    });
  } catch (const std::exception& error) {
    // Then it is no proof, and the check waits in its usual line.
    Log::Error("A device token could not be checked: {}", error.what());
  }
  return proves;
}

bool Routes::PostRead(std::function<std::function<void()>()> read) {
  return readers.TryPost([this, read = std::move(read)] {
    std::function<void()> answer = [&] {
      const Database::FlushLeftToCaller answeredLater;
      return read();
    }();
    backend.Storage.AfterFlush(std::move(answer));
  });
}

HttpResponse Routes::ServePage(const HttpRequest& request) const {
  if (request.Path == "/index.html" || request.Path == "/backup/index.html") return {.Body = "ok"};
  if (request.Path == "/ip") return {.Body = request.RemoteAddress};
  for (const auto& [name, page] : backend.Title.Pages) {
    if (request.Path == "/" + name) return RenderPage(page);
  }
  return {.Status = 404, .Body = "Not found"};
}

void Routes::CheckChatToken(std::string token, ChatHub::OnTokenChecked onChecked) {
  const bool taken = PostRead([this, token = std::move(token), onChecked]() -> std::function<void()> {
    std::optional<std::string> holder;
    try {
      backend.Storage.Read(
          [&](Sql& sql) { holder = FindTicketHolder(sql, token, TicketPurpose::Chat, backend.Now()); });
    } catch (const StorageError& error) {
      Log::Error("A chat token could not be checked: {}", error.what());
    }
    return [this, onChecked, holder] { http.Post([onChecked, holder] { onChecked(holder); }); };
  });
  if (!taken) onChecked(std::nullopt);
}

void Routes::CheckFriends(std::string playerId, std::set<std::string> others,
                          ChatHub::OnFriendsChecked onChecked) {
  const bool taken =
      PostRead([this, playerId = std::move(playerId), others, onChecked]() -> std::function<void()> {
        std::set<std::string> friends;
        try {
          backend.Storage.Read([&](Sql& sql) {
            const Player player(sql, playerId, backend.Now());
            std::ranges::copy_if(others, std::inserter(friends, friends.end()),
                                 [&](const std::string& id) { return player.IsFriendOf(id); });
          });
        } catch (const StorageError& error) {
          Log::Error("Friends could not be looked up: {}", error.what());
        }
        return [this, onChecked, friends = std::move(friends)] {
          http.Post([onChecked, friends] { onChecked(friends); });
        };
      });
  // A busy server takes nobody for a friend, for the moment.
  if (!taken) onChecked({});
}

}  // namespace tarvo
