/*
 * Turns the public calls of `Sql` into calls on the one `SqlConnection` that it owns, whose kind
 * the constructor picks from the location. `Run`, `Rows` and `Row` share its `Execute`, which
 * fills a vector of rows and returns a count.
 */
#include "server/storage/sql.h"

#include "server/storage/sql_connection.h"

namespace tarvo {

// Throws `std::bad_variant_access` for a text cell and `std::out_of_range` for a column beyond the
// row.
int64_t SqlRow::Int64(size_t column) const {
  return std::get<int64_t>(cells.at(column));
}

const std::string& SqlRow::Text(size_t column) const {
  // Static, since the returned reference must outlive the call. An integer cell, even 42, reads as
  // this empty text.
  static const std::string empty;
  const auto* text = std::get_if<std::string>(&cells.at(column));
  return text ? *text : empty;
}

bool IsPostgresAddress(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

// Without a `patience`, the connection gets one of its own, so `EndWaitsSoon` on another does not
// shorten its waits. A file ignores it.
Sql::Sql(const std::string& location, std::shared_ptr<const SqlPatience> patience)
    : connection(IsPostgresAddress(location)
                     ? OpenPostgres(location, patience ? std::move(patience)
                                                       : std::make_shared<SqlPatience>(DEFAULT_ANSWER_BOUND))
                     : OpenSqlite(location)) {}

// Defaulted here, where `SqlConnection` is complete, as `unique_ptr` needs to delete it.
Sql::Sql(Sql&&) noexcept = default;
Sql& Sql::operator=(Sql&&) noexcept = default;
Sql::~Sql() = default;

int Sql::Run(SqlText statement, Parameters parameters) {
  std::vector<SqlRow> ignored;
  return connection->Execute(statement, parameters, ignored);
}

std::vector<SqlRow> Sql::Rows(SqlText query, Parameters parameters) {
  std::vector<SqlRow> rows;
  connection->Execute(query, parameters, rows);
  return rows;
}

// Fetches the whole result and drops all rows after the first, so a broad query needs its own
// LIMIT.
std::optional<SqlRow> Sql::Row(SqlText query, Parameters parameters) {
  std::vector<SqlRow> rows = Rows(query, parameters);
  if (rows.empty()) {
    return std::nullopt;
  }
  return std::move(rows.front());
}

void Sql::RunScript(SqlText script) {
  connection->RunScript(script);
}

void Sql::Begin(SqlTransaction kind) {
  connection->Begin(kind);
}

void Sql::MakeReadOnly() {
  connection->MakeReadOnly();
}

bool Sql::InTransaction() const {
  return connection->InTransaction();
}

void Sql::AbandonTransaction() noexcept {
  connection->AbandonTransaction();
}

void Sql::AwaitAnswersFor(std::chrono::milliseconds atLeast) {
  connection->AwaitAnswersFor(atLeast);
}

void Sql::WatchLog(std::function<void(int pages)> grown) {
  connection->WatchLog(std::move(grown));
}

Sql::LogCopy Sql::CopyLog(bool restart) {
  return connection->CopyLog(restart);
}

void Sql::DeferLogFlush() {
  connection->DeferLogFlush();
}

void Sql::FlushLog() const {
  connection->FlushLog();
}

void Sql::HoldFileRoom() {
  connection->HoldFileRoom();
}

}  // namespace tarvo
