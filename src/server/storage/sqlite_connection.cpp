#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "server/storage/backed_shared_memory.h"
#include "server/storage/database.h"
#include "server/storage/sql_connection.h"
#include "server/storage/sqlite_descriptors.h"

namespace tarvo {
namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;

// SQLite's default page, which the server keeps, and each page's header in the log.
constexpr std::uintmax_t LOG_FRAME_BYTES = 4096 + 24;
// The log's index lies in parts of shared memory, each of which indexes about this many of its pages.
constexpr std::uintmax_t INDEX_PART_BYTES = 32768;
constexpr std::uintmax_t INDEX_PART_PAGES = 4096;
constexpr std::uintmax_t MEGABYTE = 1 << 20;
/// What a log keeps of its file when it starts anew: room for its pages between two copies.
constexpr std::uintmax_t LOG_BYTES_KEPT = Database::LOG_PAGES_PER_COPY * LOG_FRAME_BYTES;
/// The file grows by this much at a time, and keeps what it has taken of it when a copy of the log shrinks
/// it.
constexpr int FILE_ROOM_STEP_BYTES = 64 * 1024;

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

/// The pages in a file's log as it is.
std::uintmax_t LoggedPages(const std::filesystem::path& file) {
  std::error_code missing;
  const std::uintmax_t logBytes = std::filesystem::file_size(file.string() + "-wal", missing);
  return missing ? 0 : logBytes / LOG_FRAME_BYTES;
}

/// The shared memory that indexes that many pages of a log.
constexpr std::uintmax_t IndexBytes(std::uintmax_t pages) {
  return (pages / INDEX_PART_PAGES + 1) * INDEX_PART_BYTES;
}

/// What a file needs free beside it to open and go on writing: room for its log to grow as far as it does
/// between two copies into the file, and for the index of a log as long as it grows before it is emptied.
/// Where less is left after a copy, the log is emptied, and so it never needs more.
constexpr std::uintmax_t SPACE_NEEDED =
    IndexBytes(Database::LOG_PAGES_AT_MOST + Database::LOG_PAGES_PER_COPY) +
    Database::LOG_PAGES_PER_COPY * LOG_FRAME_BYTES;

/// What this process may still write in the folder.
std::uintmax_t FreeSpace(const std::filesystem::path& folder) {
  struct statvfs space {};
  if (statvfs(folder.c_str(), &space) != 0) return UINTMAX_MAX;
  // Beyond what others may use, the system keeps a share for its administrator.
  return std::uintmax_t{geteuid() == 0 ? space.f_bfree : space.f_bavail} * space.f_frsize;
}

/// Before the first connection: keeping count of the memory in use would take one lock, which all connections
/// share, for each allocation.
void Configure() {
  [[maybe_unused]] static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  BackedSharedMemory::Install();
}

struct Release {
  void operator()(sqlite3* connection) const { sqlite3_close(connection); }
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

StorageError SystemError(const std::string& doing, const std::string& path) {
  return StorageError(doing + " " + path + ": " + std::strerror(errno));
}

/// A file or folder opened only to put what was written to it on disk.
class Flushable {
 public:
  explicit Flushable(const std::string& path, int flags = 0)
      : path(path), descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC | flags)) {
    if (descriptor < 0) throw SystemError("Could not open", path);
  }
  Flushable(const Flushable&) = delete;
  Flushable& operator=(const Flushable&) = delete;
  ~Flushable() { close(descriptor); }

  void Flush() const {
    if (fdatasync(descriptor) != 0) throw SystemError("Could not put on disk", path);
  }

 private:
  std::string path;
  int descriptor;
};

/// A file that one writer and any number of readers share, each through a connection of its own.
class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& file) {
    Configure();
    sqlite3* opened = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int result = sqlite3_open_v2(file.c_str(), &opened, flags, nullptr);
    connection.reset(opened);
    Check(result);
    sqlite3_busy_timeout(opened, BUSY_TIMEOUT_MS);
    // Each connection that copies the log, as each may, leaves the room that the writer has taken.
    int step = FILE_ROOM_STEP_BYTES;
    sqlite3_file_control(opened, "main", SQLITE_FCNTL_CHUNK_SIZE, &step);
    // A log that readers kept long shrinks again once it starts anew.
    const std::string logLimit = fmt::format("PRAGMA journal_size_limit = {}", LOG_BYTES_KEPT);
    Check(sqlite3_exec(opened, logLimit.c_str(), nullptr, nullptr, nullptr));
    RunScript(R"(
      PRAGMA journal_mode = WAL;
      PRAGMA synchronous = FULL;
      PRAGMA foreign_keys = ON;
      PRAGMA temp_store = MEMORY;
      PRAGMA cache_size = -16384;)");
  }

  int Execute(SqlText text, Sql::Parameters parameters, std::vector<SqlRow>& rows) override {
    sqlite3_stmt* statement = Prepare(text, parameters);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      rows.push_back(ReadRow(statement));
    }
    Check(sqlite3_reset(statement));  // Reports the failure of the last step.
    return sqlite3_changes(connection.get());
  }

  void RunScript(SqlText script) override {
    Check(sqlite3_exec(connection.get(), script.Text, nullptr, nullptr, nullptr));
  }

  void Begin(SqlTransaction kind) override {
    // An immediate transaction takes the file's write lock at once, so that it never has to give way. A file
    // has one writer at a time, so every writer is exclusive.
    RunScript(kind == SqlTransaction::Read ? SqlText("BEGIN") : SqlText("BEGIN IMMEDIATE"));
  }

  /// A reader commits nothing, and so never copies the log on its own either.
  void MakeReadOnly() override { RunScript("PRAGMA query_only = ON; PRAGMA wal_autocheckpoint = 0"); }

  bool InTransaction() const override { return sqlite3_get_autocommit(connection.get()) == 0; }

  void AbandonTransaction() noexcept override {
    sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }

  /// A file answers, or fails, by itself.
  void AwaitAnswersFor(std::chrono::milliseconds) override {}

  /// Takes the place of the copy that SQLite makes after a commit that has made the log long.
  void WatchLog(std::function<void(int pages)> grown) override {
    logGrown = std::move(grown);
    sqlite3_wal_hook(
        connection.get(),
        [](void* self, sqlite3*, const char*, int pages) {
          static_cast<SqliteConnection*>(self)->logGrown(pages);
          return SQLITE_OK;
        },
        this);
  }

  /// The log stays one file while any connection to it is open, as this one is.
  void DeferLogFlush() override {
    // Such a connection commits often, and SQLite's commit takes longer the more pages the connection holds:
    // 61 microseconds for a commit of 17 pages with its own default of 2 MB, against 89 with 16 MB.
    RunScript("PRAGMA synchronous = NORMAL; PRAGMA cache_size = -2000");
    // The log lies beside the file itself, which a link given as its name may lead to in another folder.
    const std::string logPath = sqlite3_filename_wal(sqlite3_db_filename(connection.get(), "main"));
    log = std::make_unique<const Flushable>(logPath);
    // The log may be new, and its name in the folder must be on disk as well.
    const std::filesystem::path folder = std::filesystem::path(logPath).parent_path();
    Flushable(folder.string(), O_DIRECTORY).Flush();
  }

  void FlushLog() const override {
    if (log) log->Flush();
  }

  /// A copy of the log writes its pages into the file, which would otherwise grow then for the new ones:
  /// where the log had meanwhile filled the disk, nothing could ever be copied, nor the log emptied.
  void HoldFileRoom() override {
    sqlite3_stmt* size =
        Prepare("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()", {});
    off_t bytes = 0;
    if (sqlite3_step(size) == SQLITE_ROW) bytes = static_cast<off_t>(sqlite3_column_int64(size, 0));
    Check(sqlite3_reset(size));
    bytes = (bytes + FILE_ROOM_STEP_BYTES - 1) / FILE_ROOM_STEP_BYTES * FILE_ROOM_STEP_BYTES;
    const std::filesystem::path file = FileName();
    // Through SQLite's own descriptor, whose locks another one's closing would drop. The system gives blocks
    // only to what the file lacks and never writes what it holds, so a copy of the log may write into the
    // file meanwhile. SQLite's own way of growing a file writes to it, which such a copy could undo.
    const int cause = SqliteDescriptors::With(file.string(), [&](int descriptor) {
      struct stat status {};
      if (fstat(descriptor, &status) != 0) return errno;
      if (status.st_size >= bytes) return 0;
      int failed = 0;
      do {
        failed = fallocate(descriptor, 0, status.st_size, bytes - status.st_size);
      } while (failed != 0 && errno == EINTR);
      return failed == 0 ? 0 : errno;
    });
    // Where the file system cannot, the file grows as the log is copied into it, as it always did.
    if (cause == 0 || cause == EOPNOTSUPP || cause == EINVAL) return;
    if (cause == ENOSPC || cause == EDQUOT) throw NoSpaceFor(file);
    throw StorageError(
        fmt::format("could not take room on the disk for {}: {}", file.string(), std::strerror(cause)));
  }

  Sql::LogCopy CopyLog(bool restart) override {
    Sql::LogCopy copy;
    const int result = sqlite3_wal_checkpoint_v2(
        connection.get(), nullptr, restart ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
        &copy.Pages, &copy.Copied);
    // Busy: a reader still needed the log when the wait ran out, and the next copy goes further.
    if (result != SQLITE_BUSY) Check(result);
    const std::filesystem::path file = FileName();
    const std::uintmax_t room = FreeSpace(file.parent_path());
    copy.HasRoomToGrow = room >= SPACE_NEEDED;
    copy.RoomPages = static_cast<int>(std::min<std::uintmax_t>(room / LOG_FRAME_BYTES, INT_MAX));
    return copy;
  }

 private:
  sqlite3_stmt* Prepare(SqlText text, Sql::Parameters parameters) {
    auto& statement = statements[text.Text];
    if (!statement) {
      sqlite3_stmt* prepared = nullptr;
      Check(
          sqlite3_prepare_v3(connection.get(), text.Text, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr));
      statement.reset(prepared);
    }
    int index = 0;
    for (const SqlParameter& parameter : parameters) {
      Check(Bind(statement.get(), ++index, parameter));
    }
    return statement.get();
  }

  void Check(int result) const {
    if (result == SQLITE_OK) return;
    if (const std::filesystem::path file = FileName(); !file.empty() && IsOutOfSpace(file)) {
      throw NoSpaceFor(file);
    }
    // Another program, such as an operator's shell, held the file's write lock for longer than the wait:
    // nothing was kept, and the same request will most likely be taken in a moment.
    if ((sqlite3_extended_errcode(connection.get()) & 0xff) == SQLITE_BUSY) {
      throw StorageUnavailable(
          fmt::format("the database is locked by another program: {}", sqlite3_errmsg(connection.get())));
    }
    throw StorageError(sqlite3_errmsg(connection.get()));
  }

  static StorageFull NoSpaceFor(const std::filesystem::path& file) {
    return StorageFull(fmt::format("no space is left in {} for the database, which needs {} MB free there",
                                   file.parent_path().string(), (SPACE_NEEDED + MEGABYTE - 1) / MEGABYTE));
  }

  /// Whether the last call failed for want of space: as SQLite says, or as the system said to a call of its
  /// file or its log's shared memory, or as the folder shows.
  bool IsOutOfSpace(const std::filesystem::path& file) const {
    const int code = sqlite3_extended_errcode(connection.get()) & 0xff;
    if (code == SQLITE_FULL) return true;
    if (code != SQLITE_IOERR) return false;
    const int cause = sqlite3_system_errno(connection.get());
    return cause == ENOSPC || cause == EDQUOT ||
           FreeSpace(file.parent_path()) < IndexBytes(LoggedPages(file));
  }

  /// Empty where the file could not be opened at all.
  std::filesystem::path FileName() const {
    const char* name = connection ? sqlite3_db_filename(connection.get(), "main") : nullptr;
    return name ? name : "";
  }

  std::unique_ptr<sqlite3, Release> connection;
  std::unique_ptr<const Flushable> log;
  std::unordered_map<const char*, std::unique_ptr<sqlite3_stmt, Release>> statements;
  std::function<void(int pages)> logGrown;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& file) {
  return std::make_unique<SqliteConnection>(file);
}

}  // namespace tarvo
