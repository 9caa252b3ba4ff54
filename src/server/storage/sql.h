#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvo {

/// The database could not be read or written.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The database server cannot be reached, or refuses to serve: nothing of the transaction was kept.
class StorageUnavailable : public StorageError {
 public:
  using StorageError::StorageError;
};

/// The disk of a file ran out of space, or its owner's share of it: nothing of the statement was kept, and
/// the text names the folder and the space that it needs.
class StorageFull : public StorageError {
 public:
  using StorageError::StorageError;
};

/// The database undid the transaction because another one, beside it, changed what it read or wrote. Tried
/// again from the start, it may well succeed.
class StorageConflict : public StorageError {
 public:
  using StorageError::StorageError;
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

enum class SqlTransaction {
  /// Sees one consistent state, and changes nothing.
  Read,
  /// Changes what it likes. Writers beside it are kept apart from it as though each ran alone: where the
  /// database cannot keep them so, it fails with `StorageConflict`.
  Write,
  /// The only writer of the whole database while it lasts, as a change of the tables must be.
  Exclusive,
};

class SqlConnection;

/// Where a database is: a `postgresql://` address, or else the path of a SQLite file.
bool IsPostgresAddress(std::string_view location);

/// One connection to the database, used by one thread at a time. `Database` owns the connections and lends
/// them out inside a transaction. Every failure throws `StorageError`.
class Sql {
 public:
  using Parameters = std::initializer_list<SqlParameter>;

  /// How far a file's log of changes was copied into the file itself.
  struct LogCopy {
    /// The pages in the log, and those of them that are now in the file.
    int Pages = 0;
    int Copied = 0;
    /// Whether the disk still holds the log's growth until the next copy.
    bool HasRoomToGrow = true;
    /// How many more pages of the log the disk holds.
    int RoomPages = INT_MAX;
  };

  explicit Sql(const std::string& location);
  Sql(Sql&&) noexcept;
  Sql& operator=(Sql&&) noexcept;
  ~Sql();

  /// Runs a statement and returns the number of rows that it changed.
  int Run(SqlText statement, Parameters parameters = {});
  std::vector<SqlRow> Rows(SqlText query, Parameters parameters = {});
  std::optional<SqlRow> Row(SqlText query, Parameters parameters = {});
  /// Runs several statements without parameters.
  void RunScript(SqlText script);
  /// Opens a transaction. A connection that was lost is made anew first.
  void Begin(SqlTransaction kind);
  /// From now on, refuses every change.
  void MakeReadOnly();
  bool InTransaction() const;
  /// Rolls back the open transaction, if there is one.
  void AbandonTransaction() noexcept;

  // A file's changes go first to a log beside it, and are copied into the file later: a change is on disk
  // once it is in the log, and the copy only keeps the log short. None of these does anything on PostgreSQL.
  /// From now on, leaves the copying to `CopyLog`, and after each commit tells `grown` how many pages the log
  /// holds.
  void WatchLog(std::function<void(int pages)> grown);
  /// Copies what no reader still needs from the log into the file, waiting for nobody. `restart` waits for
  /// readers and writers instead, copies all of it, and empties the log, so that the next change writes it
  /// from its start.
  /// Needs no transaction, and must not be in one.
  LogCopy CopyLog(bool restart);
  /// From now on, a commit puts its changes in the log without waiting for the disk, and other connections
  /// see them at once; `FlushLog` puts them on disk. The log must be there already, after a transaction.
  void DeferLogFlush();
  /// Puts every change in the log on disk. Unlike every other call, it may run on any thread, even while
  /// another uses the connection.
  void FlushLog() const;

 private:
  std::unique_ptr<SqlConnection> connection;
};

}  // namespace tarvo
