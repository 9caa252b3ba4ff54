#include "server/storage/sql.h"

#include <sqlite3.h>

namespace tarvo {
namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;

int Bind(sqlite3_stmt* statement, int index, const SqlParameter& parameter) {
  if (const auto* number = std::get_if<int64_t>(&parameter)) {
    return sqlite3_bind_int64(statement, index, *number);
  }
  if (const auto* text = std::get_if<std::string_view>(&parameter)) {
    // An empty view may have no data, which would bind NULL.
    const char* data = text->empty() ? "" : text->data();
    return sqlite3_bind_text64(statement, index, data, text->size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  return sqlite3_bind_null(statement, index);
}

SqlRow ReadRow(sqlite3_stmt* statement) {
  const int count = sqlite3_column_count(statement);
  std::vector<SqlRow::Cell> cells;
  cells.reserve(count);
  for (int column = 0; column < count; ++column) {
    if (sqlite3_column_type(statement, column) == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      cells.emplace_back(std::string(text, sqlite3_column_bytes(statement, column)));
    } else {
      cells.emplace_back(int64_t{sqlite3_column_int64(statement, column)});
    }
  }
  return SqlRow(std::move(cells));
}

}  // namespace

int64_t SqlRow::Int64(size_t column) const {
  return std::get<int64_t>(cells.at(column));
}

const std::string& SqlRow::Text(size_t column) const {
  static const std::string empty;
  const auto* text = std::get_if<std::string>(&cells.at(column));
  return text ? *text : empty;
}

void Sql::Release::operator()(sqlite3* connection) const {
  sqlite3_close(connection);
}

void Sql::Release::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

Sql::Sql(const std::filesystem::path& file) {
  sqlite3* opened = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int result = sqlite3_open_v2(file.c_str(), &opened, flags, nullptr);
  connection.reset(opened);
  Check(result);
  sqlite3_busy_timeout(opened, BUSY_TIMEOUT_MS);
  RunScript(R"(
    PRAGMA journal_mode = WAL;
    PRAGMA synchronous = FULL;
    PRAGMA foreign_keys = ON;
    PRAGMA temp_store = MEMORY;
    PRAGMA cache_size = -16384;)");
}

int Sql::Run(SqlText statement, Parameters parameters) {
  Rows(statement, parameters);
  return sqlite3_changes(connection.get());
}

std::vector<SqlRow> Sql::Rows(SqlText query, Parameters parameters) {
  sqlite3_stmt* statement = Prepare(query, parameters);
  std::vector<SqlRow> rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    rows.push_back(ReadRow(statement));
  }
  Check(sqlite3_reset(statement));  // Reports the failure of the last step.
  return rows;
}

std::optional<SqlRow> Sql::Row(SqlText query, Parameters parameters) {
  std::vector<SqlRow> rows = Rows(query, parameters);
  if (rows.empty()) {
    return std::nullopt;
  }
  return std::move(rows.front());
}

void Sql::RunScript(SqlText script) {
  Check(sqlite3_exec(connection.get(), script.Text, nullptr, nullptr, nullptr));
}

bool Sql::InTransaction() const {
  return sqlite3_get_autocommit(connection.get()) == 0;
}

void Sql::AbandonTransaction() noexcept {
  sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

sqlite3_stmt* Sql::Prepare(SqlText text, Parameters parameters) {
  auto& statement = statements[text.Text];
  if (!statement) {
    sqlite3_stmt* prepared = nullptr;
    Check(sqlite3_prepare_v3(connection.get(), text.Text, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr));
    statement.reset(prepared);
  }
  int index = 0;
  for (const SqlParameter& parameter : parameters) {
    Check(Bind(statement.get(), ++index, parameter));
  }
  return statement.get();
}

void Sql::Check(int result) const {
  if (result != SQLITE_OK) {
    throw StorageError(sqlite3_errmsg(connection.get()));
  }
}

}  // namespace tarvo
