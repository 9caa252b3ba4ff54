#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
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

/// How long the connections to a PostgreSQL server wait for each of its answers, and for each new connection.
/// A server that is frozen, rather than stopped, closes no connection and answers nothing, and its machine's
/// kernel still acknowledges what is sent, as it does while another session holds a lock that a statement
/// needs: only a bound of the connection's own ends the wait, and then the database counts as unavailable.
/// Shared by the connections of one database; safe on any thread.
class SqlPatience {
 public:
  using Clock = std::chrono::steady_clock;

  explicit SqlPatience(std::chrono::milliseconds each) : each(each) {}

  std::chrono::milliseconds Each() const { return each; }
  /// When a wait of `bound` that begins now ends.
  Clock::time_point Deadline(std::chrono::milliseconds bound) const {
    return std::min(Clock::now() + bound, End());
  }
  /// When every wait ends, whatever its own deadline: once `EndWaitsSoon` was called.
  Clock::time_point End() const { return Clock::time_point(Clock::duration(end.load())); }
  /// From now on, no wait lasts beyond one bound from now, those under way included, so that a process that
  /// stops ends soon even while the database does not answer.
  void EndWaitsSoon() {
    end = (Clock::now() + each).time_since_epoch().count();
    isEnding = true;
  }
  bool IsEnding() const { return isEnding; }

 private:
  const std::chrono::milliseconds each;
  std::atomic<Clock::rep> end = Clock::time_point::max().time_since_epoch().count();
  std::atomic<bool> isEnding = false;
};

/// Long enough for any statement that the server makes while it serves, and short enough that a player hears
/// soon that the database is unavailable.
inline constexpr std::chrono::seconds DEFAULT_ANSWER_BOUND{5};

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

  /// On PostgreSQL, waits for the server as `patience` says, or else for `DEFAULT_ANSWER_BOUND`.
  explicit Sql(const std::string& location, std::shared_ptr<const SqlPatience> patience = nullptr);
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
  /// A wait for a PostgreSQL server beyond its bound throws `StorageUnavailable` and drops the connection,
  /// which is made anew at the next `Begin`. From now on, each wait lasts `atLeast`, where that is longer
  /// than the bound; zero gives the bound back.
  void AwaitAnswersFor(std::chrono::milliseconds atLeast);
  /// While one lives, each wait of its connection lasts `atLeast`, for statements that may take long by their
  /// nature, such as those that rewrite or empty a whole table.
  class PatientWaits {
   public:
    PatientWaits(Sql& sql, std::chrono::milliseconds atLeast) : sql(sql) { sql.AwaitAnswersFor(atLeast); }
    PatientWaits(const PatientWaits&) = delete;
    PatientWaits& operator=(const PatientWaits&) = delete;
    ~PatientWaits() { sql.AwaitAnswersFor({}); }

   private:
    Sql& sql;
  };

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
  /// Takes room on the disk in the file itself for every page that the file holds, the log's too, so that
  /// copying the log into it never needs more. Throws `StorageFull` where the disk has no room for them.
  void HoldFileRoom();

 private:
  std::unique_ptr<SqlConnection> connection;
};

}  // namespace tarvo
