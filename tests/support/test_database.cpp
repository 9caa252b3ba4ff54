/*
 * Chooses between a SQLite file and a PostgreSQL database once, in the constructor, and the
 * cleanup and the dump of contents follow that choice through `isPostgres`. Creating, closing and
 * dropping a database go through a short-lived connection to the server address in the
 * environment, so that address must stay the same for the object's whole life. Reading the
 * contents connects to the test's own database instead. Both engines' rows come back as plain
 * strings in one format, so the dump is built the same way for each.
 */
#include "support/test_database.h"

#include <fmt/core.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tarvo {
namespace {

/// The server that TARVO_TEST_DATABASE names, or empty.
std::string PostgresServer() {
  const char* address = std::getenv("TARVO_TEST_DATABASE");
  // An unset variable and an empty one both mean that no server was chosen.
  if (!address || !*address) return "";
  // libpq would also take "key=value" settings, but `WithDatabase` cuts the address at "://" and
  // needs the URL form.
  if (!std::string_view(address).starts_with("postgresql://"))
    throw std::invalid_argument("TARVO_TEST_DATABASE must begin with postgresql://");
  return address;
}

/// The same server's database `name`, keeping the address's options.
std::string WithDatabase(const std::string& address, const std::string& name) {
  const size_t authority = address.find("://") + 3;
  // The database part starts at the first "/" or "?" after the host. With the name `t`,
  // host/main?x=1 and host?x=1 both become host/t?x=1. A bare host has neither character, so
  // `path` is npos and the `min` below keeps the whole address.
  const size_t path = address.find_first_of("/?", authority);
  const size_t query = address.find('?', authority);
  return address.substr(0, std::min(path, address.size())) + "/" + name +
         (query == std::string::npos ? "" : address.substr(query));
}

// One deleter serves both smart pointers, the overload being picked by the pointer's type.
struct PostgresRelease {
  void operator()(PGconn* connection) const { PQfinish(connection); }
  void operator()(PGresult* result) const { PQclear(result); }
};

using PostgresConnection = std::unique_ptr<PGconn, PostgresRelease>;
using PostgresResult = std::unique_ptr<PGresult, PostgresRelease>;

PostgresConnection ConnectToPostgres(const std::string& address) {
  // libpq hands back a connection object even when connecting fails. It is owned before its status
  // is checked, so the throw below still frees it, after the message has been copied out.
  PostgresConnection connection(PQconnectdb(address.c_str()));
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    throw std::runtime_error(std::string("The test database cannot be reached: ") +
                             PQerrorMessage(connection.get()));
  }
  // By default libpq prints notices to standard error, such as the one for dropping a database
  // that does not exist.
  PQsetNoticeProcessor(
      connection.get(), [](void*, const char*) {}, nullptr);
  return connection;
}

/// The rows of a query, each as its cells joined.
std::vector<std::string> PostgresRows(PGconn* connection, const std::string& query) {
  const PostgresResult result(PQexec(connection, query.c_str()));
  // A SELECT ends with TUPLES_OK, and a command such as CREATE DATABASE with COMMAND_OK and no
  // rows, which gives an empty vector.
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK && PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
    throw std::runtime_error(query + ": " + PQresultErrorMessage(result.get()));
  }
  std::vector<std::string> rows;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    std::string text;
    // Every cell is followed by "|", the last one too, so a single column holding `users` reads
    // "users|". A NULL reads like an empty string.
    for (int column = 0; column < PQnfields(result.get()); ++column)
      text += std::string(PQgetvalue(result.get(), row, column)) + "|";
    rows.push_back(std::move(text));
  }
  return rows;
}

std::vector<std::string> SqliteRows(sqlite3* connection, const std::string& query) {
  sqlite3_stmt* statement = nullptr;
  // When preparing fails, SQLite leaves `statement` null, so there is nothing to finalize before
  // the throw.
  if (sqlite3_prepare_v2(connection, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(query + ": " + sqlite3_errmsg(connection));
  }
  std::vector<std::string> rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::string text;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      // SQLite returns a null pointer for a NULL cell, from which no std::string may be built.
      const auto* cell = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      text += std::string(cell ? cell : "") + "|";
    }
    rows.push_back(std::move(text));
  }
  sqlite3_finalize(statement);
  return rows;
}

}  // namespace

TestDatabase::TestDatabase(std::filesystem::path file, Kind kind) : location(file) {
  const std::string server = kind == Kind::Chosen ? PostgresServer() : "";
  if (server.empty()) return;
  static std::atomic<int> count;
  // The process ID separates test processes that run at once, and the counter separates databases
  // within one: process 812 makes tarvo_test_812_0, then tarvo_test_812_1.
  name = fmt::format("tarvo_test_{}_{}", getpid(), count++);
  const PostgresConnection connection = ConnectToPostgres(server);
  // An earlier process with the same ID may have left its database behind. The two statements are
  // sent apart because PostgreSQL refuses to create a database inside a transaction, and several
  // statements in one call run as one.
  PostgresRows(connection.get(), fmt::format("DROP DATABASE IF EXISTS {} WITH (FORCE)", name));
  PostgresRows(connection.get(), fmt::format("CREATE DATABASE {}", name));
  isPostgres = true;
  location = WithDatabase(server, name);
}

TestDatabase::~TestDatabase() {
  if (!isPostgres) return;
  try {
    // Connects by the server's address and not by `location`, since PostgreSQL does not let a
    // session drop the database it is connected to. FORCE ends sessions that are still open there.
    // An exception leaving a destructor would end the program, so failures stop here.
    const PostgresConnection connection = ConnectToPostgres(PostgresServer());
    PostgresRows(connection.get(), fmt::format("DROP DATABASE IF EXISTS {} WITH (FORCE)", name));
  } catch (const std::exception&) {
    // The server goes with the run.
  }
}

// Needs a PostgreSQL database, as `name` is empty for a file. Disallowing connections leaves
// existing sessions alone, so these are ended as well, and only afterwards: a client cut off first
// could reconnect in between.
void TestDatabase::SetAvailable(bool available) const {
  const PostgresConnection connection = ConnectToPostgres(PostgresServer());
  PostgresRows(connection.get(), fmt::format("ALTER DATABASE {} ALLOW_CONNECTIONS {}", name, available));
  if (!available) {
    PostgresRows(
        connection.get(),
        fmt::format("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '{}'", name));
  }
}

std::string TestDatabase::Contents() const {
  std::string contents;
  // The queries ask for no row order, so rows are sorted here to give equal contents equal text. A
  // table without rows still adds its heading.
  const auto add = [&](const std::string& table, std::vector<std::string> rows) {
    std::ranges::sort(rows);
    contents += table + ":\n";
    for (const std::string& row : rows)
      contents += row + "\n";
  };
  if (isPostgres) {
    const PostgresConnection connection = ConnectToPostgres(location);
    for (const std::string& table : PostgresRows(connection.get(),
                                                 "SELECT table_name FROM information_schema.tables "
                                                 "WHERE table_schema = 'public' ORDER BY table_name")) {
      // Takes off the "|" that ends the single cell.
      const std::string bare = table.substr(0, table.size() - 1);
      // Casting the whole row to text gives one cell per row, whatever columns the table has.
      add(bare, PostgresRows(connection.get(), fmt::format(R"(SELECT t::text FROM "{}" t)", bare)));
    }
    return contents;
  }
  sqlite3* opened = nullptr;
  // Read-only, so that looking at the contents cannot create or change the file. SQLite usually
  // gives a handle even when opening fails, and it is closed all the same.
  sqlite3_open_v2(location.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(opened, sqlite3_close);
  for (const std::string& table :
       SqliteRows(opened, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    const std::string bare = table.substr(0, table.size() - 1);
    add(bare, SqliteRows(opened, fmt::format(R"(SELECT * FROM "{}")", bare)));
  }
  return contents;
}

}  // namespace tarvo
