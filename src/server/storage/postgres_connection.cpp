#include <fmt/format.h>
#include <libpq-fe.h>

#include <charconv>
#include <chrono>
#include <map>
#include <mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/log.h"
#include "base/strings.h"
#include "server/storage/postgres_answer.h"
#include "server/storage/postgres_error.h"
#include "server/storage/postgres_hosts.h"
#include "server/storage/sql_connection.h"

namespace tarvo {
namespace {

// Type numbers of the server's built-in types, which never change.
constexpr Oid BOOL_TYPE = 16;
constexpr Oid INT8_TYPE = 20;
constexpr Oid INT2_TYPE = 21;
constexpr Oid INT4_TYPE = 23;
constexpr Oid NUMERIC_TYPE = 1700;

// How often the server checks, while a statement runs or waits for a lock, that its client is still there:
// the statement of a connection that was given up for a late answer ends then, with its transaction and its
// locks, rather than when it would have answered, so that such connections do not pile up on the server.
constexpr const char* CLIENT_CHECK = "SET client_connection_check_interval = 2000";
// The first server version that makes that check.
constexpr int CLIENT_CHECK_VERSION = 140000;

struct Release {
  void operator()(PGconn* connection) const { PQfinish(connection); }
  void operator()(PGresult* result) const { PQclear(result); }
};

using Result = std::unique_ptr<PGresult, Release>;
using Clock = std::chrono::steady_clock;

/// Logs the database's notices. When its server shuts down or fails, each of the process's connections hears
/// the same one at once, and a server that fails again and again, as on a full disk, would fill the log with
/// them: each text is logged once for each quiet time at most, with the number of its copies meanwhile.
void LogNotice(std::string_view message) {
  using Clock = std::chrono::steady_clock;
  static constexpr auto QUIET_TIME = std::chrono::seconds(10);
  struct Heard {
    Clock::time_point LastLine;
    int Unlogged = 0;
  };
  static std::mutex mutex;
  static std::map<std::string, Heard, std::less<>> heard;

  const std::string_view text = Trim(message);
  const Clock::time_point now = Clock::now();
  int quieted = 0;
  {
    const std::scoped_lock lock(mutex);
    auto found = heard.find(text);
    if (found != heard.end() && now - found->second.LastLine < QUIET_TIME) {
      ++found->second.Unlogged;
      return;
    }
    if (found == heard.end()) {
      // Texts that name a process or a file differ each time: those heard long ago go.
      constexpr size_t MOST_TEXTS = 64;
      if (heard.size() >= MOST_TEXTS) {
        std::erase_if(heard, [now](const auto& entry) { return now - entry.second.LastLine >= QUIET_TIME; });
      }
      if (heard.size() < MOST_TEXTS) found = heard.emplace(std::string(text), Heard{}).first;
    }
    if (found != heard.end()) {
      found->second.LastLine = now;
      quieted = std::exchange(found->second.Unlogged, 0);
    }
  }
  if (quieted == 0) {
    Log::Warning("The database says: {}", text);
  } else {
    Log::Warning("The database says: {} ({} more times since the last such line)", text, quieted);
  }
}

/// The statement with its `?` numbered as `$1`, `$2`…, outside quotes and comments.
std::string NumberPlaceholders(std::string_view text) {
  std::string numbered;
  numbered.reserve(text.size() + text.size() / 8);
  int count = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const bool opensComment = c == '-' && at + 1 < text.size() && text[at + 1] == '-';
    if (c == '\'' || c == '"' || opensComment) {
      const size_t close = text.find(opensComment ? '\n' : c, at + 1);
      const size_t end = close == std::string_view::npos ? text.size() : close + 1;
      numbered += text.substr(at, end - at);
      at = end - 1;
    } else if (c == '?') {
      numbered += '$' + std::to_string(++count);
    } else {
      numbered += c;
    }
  }
  return numbered;
}

SqlRow::Cell ReadCell(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) return int64_t{0};
  const char* value = PQgetvalue(result, row, column);
  const int length = PQgetlength(result, row, column);
  switch (PQftype(result, column)) {
    case BOOL_TYPE:
      return int64_t{*value == 't'};
    case INT2_TYPE:
    case INT4_TYPE:
    case INT8_TYPE:
    case NUMERIC_TYPE: {
      // A sum is numeric, though of whole numbers.
      int64_t number = 0;
      const auto [end, error] = std::from_chars(value, value + length, number);
      if (error == std::errc() && end == value + length) return number;
      break;
    }
    default:
      break;
  }
  return std::string(value, length);
}

/// A connection to a PostgreSQL server. The server keeps the statements that it has prepared, under names
/// that are good for this connection alone.
class PostgresConnection final : public SqlConnection {
 public:
  PostgresConnection(std::string address, std::shared_ptr<const SqlPatience> patience)
      : address(std::move(address)), patience(std::move(patience)), bound(this->patience->Each()) {
    Connect();
  }

  int Execute(SqlText text, Sql::Parameters parameters, std::vector<SqlRow>& rows) override {
    Settle();
    std::vector<std::string> values;
    values.reserve(parameters.size());
    for (const SqlParameter& parameter : parameters) {
      if (const auto* number = std::get_if<int64_t>(&parameter)) {
        values.push_back(std::to_string(*number));
      } else if (const auto* textValue = std::get_if<std::string_view>(&parameter)) {
        // Values travel as C strings, so one with a zero byte would arrive cut short.
        if (textValue->find('\0') != std::string_view::npos) {
          throw StorageError("a text with a zero byte cannot be stored");
        }
        values.emplace_back(*textValue);
      } else {
        values.emplace_back();
      }
    }
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    int index = 0;
    for (const SqlParameter& parameter : parameters) {
      pointers.push_back(std::holds_alternative<std::nullptr_t>(parameter) ? nullptr : values[index].c_str());
      ++index;
    }
    Result result;
    if (opening.empty()) {
      const std::string& name = Prepared(text);
      // A commit whose answer comes too late may have been made all the same.
      isCommitting = std::string_view(text.Text) == "COMMIT";
      result = Answer(PQsendQueryPrepared(connection.get(), name.c_str(), static_cast<int>(pointers.size()),
                                          pointers.data(), nullptr, nullptr, 0));
      isCommitting = false;
    } else {
      result = OpenWith(&text, pointers);
    }
    Check(result.get());
    const int rowCount = PQntuples(result.get());
    const int columnCount = PQnfields(result.get());
    rows.reserve(rows.size() + rowCount);
    for (int row = 0; row < rowCount; ++row) {
      std::vector<SqlRow::Cell> cells;
      cells.reserve(columnCount);
      for (int column = 0; column < columnCount; ++column)
        cells.push_back(ReadCell(result.get(), row, column));
      rows.emplace_back(std::move(cells));
    }
    return ParseInt(PQcmdTuples(result.get())).value_or(0);
  }

  void RunScript(SqlText script) override {
    Settle();
    if (!opening.empty()) OpenWith(nullptr, {});
    Query(script);
  }

  void Begin(SqlTransaction kind) override {
    Settle();
    if (PQstatus(connection.get()) != CONNECTION_OK) Connect();
    opening = Opening(kind);
  }

  void MakeReadOnly() override {
    readOnly = true;
    RunScript("SET default_transaction_read_only = on; RESET enable_seqscan");
  }

  bool InTransaction() const override {
    if (!opening.empty()) return true;
    const PGTransactionStatusType status = PQtransactionStatus(connection.get());
    return !isRollingBack &&
           (status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE);
  }

  /// Sends the rollback without waiting for it: the server does it before anything that comes next.
  void AbandonTransaction() noexcept override {
    const bool hasBegun = opening.empty() && InTransaction();
    opening = {};
    if (hasBegun) isRollingBack = PQsendQuery(connection.get(), "ROLLBACK") == 1;
  }

  void AwaitAnswersFor(std::chrono::milliseconds atLeast) override {
    bound = std::max(patience->Each(), atLeast);
  }

  /// The server keeps its own log.
  void WatchLog(std::function<void(int pages)>) override {}
  Sql::LogCopy CopyLog(bool) override { return {}; }
  void DeferLogFlush() override {}
  void FlushLog() const override {}
  void HoldFileRoom() override {}

 private:
  void Connect() {
    statements.clear();
    isRollingBack = false;
    isCommitting = false;
    wasAnswerLate = false;
    connection.reset();
    const Clock::time_point deadline = Deadline();
    connection.reset(StartPostgresConnection("tarvo-server", address, deadline, bound, *patience));
    if (!AwaitConnection(connection.get(), deadline, *patience)) GiveUp("accept a connection");
    if (PQstatus(connection.get()) != CONNECTION_OK) {
      throw StorageUnavailable("the database cannot be reached: " + LastError());
    }
    PQsetNoticeProcessor(
        connection.get(), [](void*, const char* message) { LogNotice(message); }, nullptr);
    // So that no call waits for the server, which only `AwaitAnswer` does, under the bound.
    if (PQsetnonblocking(connection.get(), 1) != 0) {
      throw StorageUnavailable("the database cannot be reached: " + LastError());
    }
    if (PQserverVersion(connection.get()) >= CLIENT_CHECK_VERSION) {
      Query(CLIENT_CHECK);
    }
    // A writer that reads a whole table clashes with every writer that adds to it, however far apart their
    // rows lie, and a small table is read whole unless that is ruled out. Compiling a statement to machine
    // code takes longer than any of these statements, and would be done for each whose cost looks high.
    RunScript(R"(
      SET client_min_messages = warning;
      SET standard_conforming_strings = on;
      SET jit = off;
      SET enable_seqscan = off;)");
    if (readOnly) MakeReadOnly();
  }

  /// What opens a transaction: its statements, sent with the transaction's first statement in one round
  /// trip. Writers run side by side, and the database keeps them apart as though each ran alone. An exclusive
  /// writer, such as a change of the tables, holds lock 7480 of the database alone; the others share it. An
  /// older server, which takes it alone for every write, keeps clear of these writers too.
  struct Opening {
    std::span<const char* const> Statements;
    /// Whether the last statement asks for the lock, which it may not get.
    bool MayFindLockTaken = false;

    Opening() = default;
    explicit Opening(SqlTransaction kind) {
      static constexpr const char* READ[] = {"BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"};
      static constexpr const char* EXCLUSIVE[] = {"BEGIN", "SELECT pg_advisory_xact_lock(7480)"};
      // A transaction sees what was committed before its first statement, so one that had waited for the
      // lock would not see what the exclusive writer did: it waits outside, and begins anew.
      static constexpr const char* WRITE[] = {"BEGIN ISOLATION LEVEL SERIALIZABLE",
                                              "SELECT pg_try_advisory_xact_lock_shared(7480)"};
      switch (kind) {
        case SqlTransaction::Read:
          Statements = READ;
          break;
        case SqlTransaction::Exclusive:
          Statements = EXCLUSIVE;
          break;
        case SqlTransaction::Write:
          Statements = WRITE;
          MayFindLockTaken = true;
          break;
      }
    }
    bool empty() const { return Statements.empty(); }
  };

  /// Opens the transaction with that statement, if any, and returns the statement's result.
  Result OpenWith(const SqlText* statement, const std::vector<const char*>& parameters) {
    const Opening sending = std::exchange(opening, {});
    for (bool isFreshConnection = false;;) {
      std::vector<Result> results;
      try {
        results = Send(sending, statement ? Prepared(*statement) : std::string(), parameters);
      } catch (const StorageUnavailable&) {
        // A server that did not answer in time would keep the next connection waiting as long.
        if (PQstatus(connection.get()) == CONNECTION_OK || isFreshConnection || wasAnswerLate) throw;
      }
      if (PQstatus(connection.get()) != CONNECTION_OK && !isFreshConnection) {
        // A connection that the server closed while it lay idle is noticed only now, before anything was
        // done.
        Connect();
        isFreshConnection = true;
        continue;
      }
      const size_t count = sending.Statements.size();
      for (size_t index = 0; index < count; ++index)
        Check(index < results.size() ? results[index].get() : nullptr);
      if (sending.MayFindLockTaken && !IsTrue(results[count - 1])) {
        // The transaction is still open unless its first statement ended it.
        if (InTransaction()) RunScript("ROLLBACK");
        RunScript("SELECT pg_advisory_lock_shared(7480); SELECT pg_advisory_unlock_shared(7480)");
        continue;
      }
      if (!statement) return nullptr;
      return results.size() > count ? std::move(results[count]) : nullptr;
    }
  }

  /// The results of the opening statements and of that prepared statement, in order, as far as they came.
  std::vector<Result> Send(const Opening& sending, const std::string& name,
                           const std::vector<const char*>& parameters) {
    PGconn* const pg = connection.get();
    std::vector<Result> results;
    if (PQenterPipelineMode(pg) != 1) return results;
    int sent = 0;
    for (const char* statement : sending.Statements)
      sent += PQsendQueryParams(pg, statement, 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (!name.empty()) {
      sent += PQsendQueryPrepared(pg, name.c_str(), static_cast<int>(parameters.size()), parameters.data(),
                                  nullptr, nullptr, 0);
    }
    const int expected = static_cast<int>(sending.Statements.size()) + (name.empty() ? 0 : 1);
    if (sent == expected && PQpipelineSync(pg) == 1) {
      const Clock::time_point deadline = Deadline();
      while (std::ssize(results) < expected) {
        Result result = NextResult(deadline);
        if (!result) break;
        while (NextResult(deadline)) {  // Each statement's results end with none.
        }
        results.push_back(std::move(result));
      }
      const Result sync = NextResult(deadline);
    }
    // A connection that is stuck in the middle of an exchange is no use: it is dropped, and its transaction
    // with it.
    if (PQexitPipelineMode(pg) != 1) connection.reset();
    return results;
  }

  /// Takes the answer to a rollback that was sent without waiting.
  void Settle() {
    if (!isRollingBack) return;
    isRollingBack = false;
    const Clock::time_point deadline = Deadline();
    while (NextResult(deadline)) {
    }
  }

  /// The result of the last statement of a script.
  Result Query(SqlText script) {
    Result result = Answer(PQsendQuery(connection.get(), script.Text));
    Check(result.get());
    return result;
  }

  Clock::time_point Deadline() const { return patience->Deadline(bound); }

  /// The next result of what was sent, or none once its results have ended.
  Result NextResult(Clock::time_point deadline) {
    if (!AwaitAnswer(connection.get(), deadline, *patience)) GiveUp(isCommitting ? "commit" : "answer");
    return Result(PQgetResult(connection.get()));
  }

  /// A server that has not answered in time counts as unavailable. The connection is dropped, and with it
  /// whatever it still waits for: its server, once it notices, rolls back the open transaction, unless what
  /// was late was its commit.
  [[noreturn]] void GiveUp(std::string_view what) {
    connection.reset();
    isCommitting = false;
    wasAnswerLate = true;
    const std::string within =
        patience->IsEnding() ? std::string("before the server stopped")
                             : fmt::format("within {:g} s", std::chrono::duration<double>(bound).count());
    if (what == "commit") {
      // Not a failure that changed nothing: a resend of the change finds out whether it was made.
      throw StorageUnavailable(
          fmt::format("the database did not answer a commit {}, which it may yet make", within));
    }
    throw StorageUnavailable(fmt::format("the database did not {} {}", what, within));
  }

  /// The result of what `sent` tells was sent, as `PQexec` gives it: the last, or the first error.
  Result Answer(int sent) {
    if (sent != 1) return nullptr;
    const Clock::time_point deadline = Deadline();
    Result kept;
    while (Result next = NextResult(deadline)) {
      if (!kept || PQresultStatus(kept.get()) != PGRES_FATAL_ERROR) kept = std::move(next);
    }
    return kept;
  }

  static bool IsTrue(const Result& result) {
    return PQntuples(result.get()) == 1 && *PQgetvalue(result.get(), 0, 0) == 't';
  }

  const std::string& Prepared(SqlText text) {
    auto [entry, isNew] = statements.try_emplace(text.Text);
    if (isNew) {
      const std::string name = "s" + std::to_string(statements.size());
      const Result result = Answer(
          PQsendPrepare(connection.get(), name.c_str(), NumberPlaceholders(text.Text).c_str(), 0, nullptr));
      try {
        Check(result.get());
      } catch (...) {
        statements.erase(entry);
        throw;
      }
      entry->second = name;
    }
    return entry->second;
  }

  void Check(const PGresult* result) const {
    const ExecStatusType status = PQresultStatus(result);
    if (result && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) return;
    const char* code = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string_view state = code ? code : "";
    std::string message(Trim(result ? PQresultErrorMessage(result) : ""));
    if (message.empty()) message = LastError();
    ThrowPostgresError(
        {.State = state, .Message = message, .IsConnected = PQstatus(connection.get()) == CONNECTION_OK});
  }

  std::string LastError() const { return std::string(Trim(PQerrorMessage(connection.get()))); }

  std::string address;
  std::shared_ptr<const SqlPatience> patience;
  /// How long each answer is awaited.
  std::chrono::milliseconds bound;
  bool readOnly = false;
  /// The statement that is awaited is the transaction's commit.
  bool isCommitting = false;
  /// The connection was dropped for an answer that came too late.
  bool wasAnswerLate = false;
  /// What opens the transaction that has begun, until its first statement is sent.
  Opening opening;
  bool isRollingBack = false;
  std::unique_ptr<PGconn, Release> connection;
  std::unordered_map<const char*, std::string> statements;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& address,
                                            std::shared_ptr<const SqlPatience> patience) {
  return std::make_unique<PostgresConnection>(address, std::move(patience));
}

}  // namespace tarvo
