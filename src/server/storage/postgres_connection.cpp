#include <libpq-fe.h>

#include <charconv>
#include <unordered_map>

#include "base/log.h"
#include "base/strings.h"
#include "server/storage/sql_connection.h"

namespace tarvo {
namespace {

// Type numbers of the server's built-in types, which never change.
constexpr Oid BOOL_TYPE = 16;
constexpr Oid INT8_TYPE = 20;
constexpr Oid INT2_TYPE = 21;
constexpr Oid INT4_TYPE = 23;
constexpr Oid NUMERIC_TYPE = 1700;

constexpr std::string_view SERIALIZATION_FAILURE = "40001";
constexpr std::string_view DEADLOCK_DETECTED = "40P01";

// Unless the address sets its own: a server that does not answer is an error, not a wait without end.
constexpr const char* CONNECT_TIMEOUT_SECONDS = "10";

struct Release {
  void operator()(PGconn* connection) const { PQfinish(connection); }
  void operator()(PGresult* result) const { PQclear(result); }
};

using Result = std::unique_ptr<PGresult, Release>;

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
  explicit PostgresConnection(std::string address) : address(std::move(address)) { Connect(); }

  int Execute(SqlText text, Sql::Parameters parameters, std::vector<SqlRow>& rows) override {
    const std::string& name = Prepared(text);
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
    const Result result(PQexecPrepared(connection.get(), name.c_str(), static_cast<int>(pointers.size()),
                                       pointers.data(), nullptr, nullptr, 0));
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

  void RunScript(SqlText script) override { Query(script); }

  void Begin(SqlTransaction kind) override {
    if (PQstatus(connection.get()) != CONNECTION_OK) Connect();
    try {
      Open(kind);
    } catch (const StorageUnavailable&) {
      // A connection that the server closed while it lay idle is noticed only now, before anything was done.
      if (PQstatus(connection.get()) == CONNECTION_OK) throw;
      Connect();
      Open(kind);
    }
  }

  void MakeReadOnly() override {
    readOnly = true;
    RunScript("SET default_transaction_read_only = on; RESET enable_seqscan");
  }

  bool InTransaction() const override {
    const PGTransactionStatusType status = PQtransactionStatus(connection.get());
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
  }

  void AbandonTransaction() noexcept override {
    if (InTransaction()) PQclear(PQexec(connection.get(), "ROLLBACK"));
  }

 private:
  void Connect() {
    statements.clear();
    const char* const keys[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* const values[] = {CONNECT_TIMEOUT_SECONDS, "tarvo-server", address.c_str(), nullptr};
    connection.reset(PQconnectdbParams(keys, values, 1));
    if (PQstatus(connection.get()) != CONNECTION_OK) {
      throw StorageUnavailable("the database cannot be reached: " + LastError());
    }
    PQsetNoticeProcessor(
        connection.get(),
        [](void*, const char* message) { Log::Warning("The database says: {}", Trim(message)); }, nullptr);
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

  /// Writers run side by side, and the database keeps them apart as though each ran alone. An exclusive
  /// writer, such as a change of the tables, holds lock 7480 of the database alone; the others share it.
  /// An older server, which takes it alone for every write, keeps clear of these writers too.
  void Open(SqlTransaction kind) {
    switch (kind) {
      case SqlTransaction::Read:
        RunScript("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY");
        return;
      case SqlTransaction::Exclusive:
        RunScript("BEGIN; SELECT pg_advisory_xact_lock(7480)");
        return;
      case SqlTransaction::Write:
        // A transaction sees what was committed before its first statement, so one that had waited for the
        // lock would not see what the exclusive writer did: it waits outside, and begins anew.
        while (
            !IsTrue(Query("BEGIN ISOLATION LEVEL SERIALIZABLE; "
                          "SELECT pg_try_advisory_xact_lock_shared(7480)"))) {
          RunScript("ROLLBACK; SELECT pg_advisory_lock_shared(7480); SELECT pg_advisory_unlock_shared(7480)");
        }
        return;
    }
  }

  /// The result of the last statement of a script.
  Result Query(SqlText script) {
    Result result(PQexec(connection.get(), script.Text));
    Check(result.get());
    return result;
  }

  static bool IsTrue(const Result& result) {
    return PQntuples(result.get()) == 1 && *PQgetvalue(result.get(), 0, 0) == 't';
  }

  const std::string& Prepared(SqlText text) {
    auto [entry, isNew] = statements.try_emplace(text.Text);
    if (isNew) {
      const std::string name = "s" + std::to_string(statements.size());
      const Result result(
          PQprepare(connection.get(), name.c_str(), NumberPlaceholders(text.Text).c_str(), 0, nullptr));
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
    // Class 08 is a lost connection; 57P a server that shuts down or is not yet up.
    if (PQstatus(connection.get()) != CONNECTION_OK || state.starts_with("08") || state.starts_with("57P")) {
      throw StorageUnavailable("the database is unavailable: " + message);
    }
    if (state == SERIALIZATION_FAILURE || state == DEADLOCK_DETECTED) throw StorageConflict(message);
    throw StorageError(message);
  }

  std::string LastError() const { return std::string(Trim(PQerrorMessage(connection.get()))); }

  std::string address;
  bool readOnly = false;
  std::unique_ptr<PGconn, Release> connection;
  std::unordered_map<const char*, std::string> statements;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& address) {
  return std::make_unique<PostgresConnection>(address);
}

}  // namespace tarvo
