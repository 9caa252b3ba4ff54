#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tarvo {

/// The database could not be read or written.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The text of a statement. Only a literal converts to it, so no input can become SQL.
struct SqlText {
  consteval SqlText(const char* text) : Text(text) {}
  const char* Text;
};

using SqlParameter = std::variant<std::nullptr_t, int64_t, std::string_view>;

/// One row of a result. NULL reads as 0 or as the empty text.
class SqlRow {
 public:
  using Cell = std::variant<int64_t, std::string>;

  explicit SqlRow(std::vector<Cell> cells) : cells(std::move(cells)) {}

  int64_t Int64(size_t column) const;
  int Int(size_t column) const { return static_cast<int>(Int64(column)); }
  const std::string& Text(size_t column) const;

 private:
  std::vector<Cell> cells;
};

/// One connection to the database, used by one thread at a time. `Database` owns the connections and lends
/// them out inside a transaction. Every failure throws `StorageError`.
class Sql {
 public:
  using Parameters = std::initializer_list<SqlParameter>;

  explicit Sql(const std::filesystem::path& file);

  /// Runs a statement and returns the number of rows that it changed.
  int Run(SqlText statement, Parameters parameters = {});
  std::vector<SqlRow> Rows(SqlText query, Parameters parameters = {});
  std::optional<SqlRow> Row(SqlText query, Parameters parameters = {});
  /// Runs several statements without parameters.
  void RunScript(SqlText script);
  bool InTransaction() const;
  /// Rolls back the open transaction, if there is one.
  void AbandonTransaction() noexcept;

 private:
  struct Release {
    void operator()(sqlite3* connection) const;
    void operator()(sqlite3_stmt* statement) const;
  };

  sqlite3_stmt* Prepare(SqlText text, Parameters parameters);
  void Check(int result) const;

  std::unique_ptr<sqlite3, Release> connection;
  std::unordered_map<const char*, std::unique_ptr<sqlite3_stmt, Release>> statements;
};

}  // namespace tarvo
