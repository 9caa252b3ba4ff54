#include "server/storage/database.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/log.h"
#include "support/test_database.h"

namespace tarvo {
namespace {

TEST(Database, AFailedWriteIsUndoneAloneAmongThoseThatShareItsFlush) {
  constexpr int THREADS = 8;
  constexpr int WRITES_EACH = 50;
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  Database database(place.Location());
  database.Write([](Sql& sql) { sql.RunScript("CREATE TABLE numbers (value INTEGER)"); });

  const auto writeAll = [&] {
    for (int value = 0; value < WRITES_EACH; ++value) {
      const auto work = [&](Sql& sql) {
        sql.Run("INSERT INTO numbers VALUES (?)", {value});
        if (value % 2 == 1) throw std::domain_error("odd");
      };
      if (value % 2 == 1) {
        EXPECT_THROW(database.Write(work), std::domain_error);
      } else {
        database.Write(work);
      }
    }
  };
  std::vector<std::jthread> threads;
  for (int count = 0; count < THREADS; ++count)
    threads.emplace_back(writeAll);
  threads.clear();

  database.Read([&](Sql& sql) {
    const SqlRow totals = sql.Row("SELECT COUNT(*), SUM(value % 2) FROM numbers").value();
    EXPECT_EQ(totals.Int(0), THREADS * WRITES_EACH / 2);
    EXPECT_EQ(totals.Int(1), 0);
  });
}

TEST(Database, AReaderThatLeftTheFlushToItsCallerHearsOfItOnceForEachReadAmongWrites) {
  constexpr int WRITERS = 4;
  constexpr int WRITES_EACH = 200;
  constexpr int READS = 2000;
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  Database database(place.Location());
  database.Write([](Sql& sql) { sql.RunScript("CREATE TABLE numbers (value INTEGER)"); });

  std::vector<std::jthread> writers;
  for (int writer = 0; writer < WRITERS; ++writer) {
    writers.emplace_back([&] {
      for (int write = 0; write < WRITES_EACH; ++write)
        database.Write([&](Sql& sql) { sql.Run("INSERT INTO numbers VALUES (?)", {write}); });
    });
  }
  std::atomic<int> answered = 0;
  for (int read = 0; read < READS; ++read) {
    {
      const Database::FlushLeftToCaller answeredLater;
      database.Read([](Sql& sql) { sql.Row("SELECT COUNT(*) FROM numbers"); });
    }
    database.AfterFlush([&] { ++answered; });
  }
  // The writers flush their last batches before they end, and with them whatever a read saw.
  writers.clear();
  EXPECT_EQ(answered, READS);
}

TEST(Database, AReadThatRefusesOnWhatItSawPassesItOnOnlyOnceThatIsOnDisk) {
  constexpr int ROUNDS = 50;
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  Database database(place.Location());
  database.Write([](Sql& sql) { sql.RunScript("CREATE TABLE numbers (value INTEGER)"); });
  const std::vector<std::pair<const char*, void (Database::*)(const Database::Work&)>> reads = {
      {"Read", &Database::Read}, {"ReadBeforeWrite", &Database::ReadBeforeWrite}};

  int value = 0;
  for (const auto& [name, read] : reads) {
    for (int round = 0; round < ROUNDS; ++round, ++value) {
      std::atomic<bool> isOnDisk = false;
      std::jthread writer(
          [&] { database.Write([&](Sql& sql) { sql.Run("INSERT INTO numbers VALUES (?)", {value}); }); });
      for (bool refused = false; !refused;) {
        try {
          (database.*read)([&](Sql& sql) {
            if (sql.Row("SELECT 1 FROM numbers WHERE value = ?", {value})) throw std::domain_error("taken");
          });
        } catch (const std::domain_error&) {
          refused = true;
          database.AfterFlush([&] { isOnDisk = true; });
          EXPECT_TRUE(isOnDisk) << name << " in round " << round;
        }
      }
    }
  }
}

TEST(Database, AFileNamedByALinkIntoAnotherFolderIsWrittenAndFlushedWhereItLies) {
  const TemporaryDirectory folder;
  std::filesystem::create_directories(folder.Path() / "data");
  std::filesystem::create_directories(folder.Path() / "named");
  const std::filesystem::path link = folder.Path() / "named" / "test.db";
  std::filesystem::create_symlink("../data/test.db", link);
  Database database(link.string());
  database.Write([](Sql& sql) {
    sql.RunScript("CREATE TABLE numbers (value INTEGER); INSERT INTO numbers VALUES (7)");
  });
  database.Read([](Sql& sql) { EXPECT_EQ(sql.Row("SELECT value FROM numbers")->Int(0), 7); });
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data" / "test.db-wal"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "named" / "test.db-wal"));
}

TEST(Database, AFailedStatementUndoesItsWriteAndTheNextWriteGoesOn) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  Database database(place.Location());
  database.Write([](Sql& sql) { sql.RunScript("CREATE TABLE names (name TEXT PRIMARY KEY)"); });
  database.Write([](Sql& sql) { sql.Run("INSERT INTO names VALUES ('ana')"); });

  EXPECT_THROW(database.Write([](Sql& sql) {
    sql.Run("INSERT INTO names VALUES ('bea')");
    sql.Run("INSERT INTO names VALUES ('ana')");
  }),
               StorageError);
  database.Write([](Sql& sql) { sql.Run("INSERT INTO names VALUES ('cy')"); });
  database.Read([](Sql& sql) {
    const std::vector<SqlRow> names = sql.Rows("SELECT name FROM names ORDER BY name");
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0].Text(0), "ana");
    EXPECT_EQ(names[1].Text(0), "cy");
  });
}

TEST(Database, ReadsBackWhatItWroteOnEitherKindOfDatabase) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  Database database(place.Location());
  const std::string quoted = "it's a \"?\" -- not a placeholder";
  database.Write([&](Sql& sql) {
    sql.RunScript("CREATE TABLE cells (number BIGINT, small INTEGER, text TEXT)");
    sql.Run("INSERT INTO cells VALUES (?, ?, ?)", {int64_t{1} << 40, -7, quoted});
    sql.Run("INSERT INTO cells VALUES (?, NULL, ?)", {nullptr, ""});
  });
  database.Read([&](Sql& sql) {
    const SqlRow first = sql.Row("SELECT number, small, text, '?' FROM cells WHERE small = ?", {-7}).value();
    EXPECT_EQ(first.Int64(0), int64_t{1} << 40);
    EXPECT_EQ(first.Int(1), -7);
    EXPECT_EQ(first.Text(2), quoted);
    EXPECT_EQ(first.Text(3), "?");
    const SqlRow empty = sql.Row("SELECT number, small, text FROM cells WHERE small IS NULL").value();
    EXPECT_EQ(empty.Int64(0), 0);
    EXPECT_EQ(empty.Text(2), "");
    const SqlRow totals = sql.Row("SELECT COUNT(*), SUM(number), SUM(small), MAX(text) FROM cells").value();
    EXPECT_EQ(totals.Int(0), 2);
    EXPECT_EQ(totals.Int64(1), int64_t{1} << 40);
    EXPECT_EQ(totals.Int(2), -7);
    EXPECT_EQ(totals.Text(3), quoted);
    EXPECT_THROW(sql.Run("INSERT INTO cells VALUES (1, 1, 'x')"), StorageError) << "a reader writes nothing";
  });
}

TEST(DatabaseOnPostgreSQL, ALostConnectionFailsItsWholeBatchAndTheNextWriteConnectsAnew) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  ASSERT_TRUE(place.IsPostgres()) << NEEDS_POSTGRESQL;
  Database database(place.Location());
  database.Write([](Sql& sql) { sql.RunScript("CREATE TABLE names (name TEXT PRIMARY KEY)"); });

  EXPECT_THROW(database.Write([](Sql& sql) {
    sql.Run("INSERT INTO names VALUES ('half')");
    sql.Run("SELECT pg_terminate_backend(pg_backend_pid())");
  }),
               StorageUnavailable);
  database.Write([](Sql& sql) { sql.Run("INSERT INTO names VALUES ('whole')"); });
  EXPECT_THROW(database.Read([](Sql& sql) { sql.Run("SELECT pg_terminate_backend(pg_backend_pid())"); }),
               StorageUnavailable);
  database.Read([](Sql& sql) {
    const std::vector<SqlRow> names = sql.Rows("SELECT name FROM names");
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0].Text(0), "whole");
  });
}

TEST(DatabaseOnPostgreSQL, ConnectionsThatTheServerClosedWhileIdleAreMadeAnewUnnoticed) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  ASSERT_TRUE(place.IsPostgres()) << NEEDS_POSTGRESQL;
  Database database(place.Location());
  database.Write([](Sql& sql) { sql.RunScript("CREATE TABLE names (name TEXT PRIMARY KEY)"); });
  database.Read([](Sql& sql) { sql.Rows("SELECT name FROM names"); });

  Sql(place.Location())
      .Run(
          "SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
          "WHERE datname = current_database() AND pid <> pg_backend_pid()");
  database.Write([](Sql& sql) { sql.Run("INSERT INTO names VALUES ('ana')"); });
  database.Read([](Sql& sql) { EXPECT_EQ(sql.Rows("SELECT name FROM names").size(), 1); });
}

// When the database server shuts down or fails, each connection of the process hears the same notice at once,
// and a server that fails again and again, as on a full disk, would fill the log with them.
TEST(DatabaseOnPostgreSQL, TheSameNoticeOnManyConnectionsIsLoggedOnceForEachQuietTime) {
  constexpr int CONNECTIONS = 20;
  constexpr double QUIET_SECONDS = 10;
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  ASSERT_TRUE(place.IsPostgres()) << NEEDS_POSTGRESQL;
  std::mutex mutex;
  std::vector<std::string> lines;
  const LogListener listener([&](LogLevel, std::string_view line) {
    const std::scoped_lock lock(mutex);
    lines.emplace_back(line);
  });
  const auto countOf = [&](std::string_view text) {
    const std::scoped_lock lock(mutex);
    return std::ranges::count_if(
        lines, [text](const std::string& line) { return line.find(text) != std::string::npos; });
  };

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<Sql>> connections;
  for (int count = 0; count < CONNECTIONS; ++count) {
    connections.push_back(std::make_unique<Sql>(place.Location()));
    connections.back()->Run("DO $$ BEGIN RAISE WARNING 'the server shuts down'; END $$");
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(countOf("The database says: WARNING:  the server shuts down"), 1);
  // A slow machine may take more than one quiet time for them all.
  EXPECT_LE(countOf("the server shuts down"), 1 + static_cast<int>(seconds / QUIET_SECONDS));
  connections.front()->Run("DO $$ BEGIN RAISE WARNING 'another matter'; END $$");
  EXPECT_EQ(countOf("another matter"), 1) << "a notice of its own";
}

/// How many statements on the test's database wait for a lock: all, or those whose text is `query`.
int LockWaits(Sql& watcher, const std::string& query = "") {
  return watcher
      .Row(
          "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
          "wait_event_type = 'Lock' AND (? = '' OR query = ?)",
          {query, query})
      ->Int(0);
}

// A stopping server cuts short the waits that are under way as well as the later ones, even one that was
// given longer, as the removal of old records is: otherwise that one held up the stop for its whole bound.
TEST(DatabaseOnPostgreSQL, AStopEndsAWaitUnderWayWithinTheBoundEvenWhereItWasGivenLonger) {
  // Far beyond the bound, for a loaded machine, and far short of the long wait.
  constexpr auto PATIENCE = std::chrono::seconds(60);
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  ASSERT_TRUE(place.IsPostgres()) << NEEDS_POSTGRESQL;
  Database database(place.Location(), std::chrono::seconds(1));
  database.Write([](Sql& sql) { sql.RunScript("CREATE TABLE names (name TEXT PRIMARY KEY)"); });
  Sql holder(place.Location());
  holder.Begin(SqlTransaction::Write);
  holder.RunScript("LOCK TABLE names IN ACCESS EXCLUSIVE MODE");
  Sql watcher(place.Location());
  // The long wait's own statement, whatever else waits a moment for a lock.
  const auto lockWaits = [&] { return LockWaits(watcher, "DELETE FROM names"); };

  std::atomic<bool> hasEnded = false;
  std::jthread waiting([&] {
    EXPECT_THROW(database.Write([](Sql& sql) {
      const Sql::PatientWaits patient(sql, std::chrono::minutes(10));
      sql.Run("DELETE FROM names");
    }),
                 StorageUnavailable);
    hasEnded = true;
  });
  auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  int waits = 0;
  while ((waits = lockWaits()) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GT(waits, 0);
  database.Patience()->EndWaitsSoon();
  deadline = std::chrono::steady_clock::now() + PATIENCE;
  while (!hasEnded && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(hasEnded);
  // Lets the wait end in any case.
  holder.Run("ROLLBACK");
}

// A process that starts while another changes the tables, which may take minutes, waits for it as the change
// itself may wait, rather than fail to start after the bound of one answer.
TEST(DatabaseOnPostgreSQL, AStartWaitsBeyondTheBoundForAnotherProcessThatChangesTheTables) {
  constexpr auto BOUND = std::chrono::seconds(1);
  constexpr auto PATIENCE = std::chrono::seconds(60);
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  ASSERT_TRUE(place.IsPostgres()) << NEEDS_POSTGRESQL;
  Sql other(place.Location());
  other.Run("SELECT pg_advisory_lock(7480)");
  Sql watcher(place.Location());
  const auto lockWaits = [&] { return LockWaits(watcher); };

  std::atomic<bool> hasEnded = false;
  std::jthread starting([&] {
    EXPECT_NO_THROW(Database(place.Location(), BOUND));
    hasEnded = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  while (lockWaits() == 0 && !hasEnded && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The other process's change outlasts the bound.
  std::this_thread::sleep_for(3 * BOUND);
  other.Run("SELECT pg_advisory_unlock(7480)");
}

TEST(Database, AWriteThatWaitedForAnExclusiveWriterSeesWhatItDid) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  Database database(place.Location());
  database.Write([](Sql& sql) { sql.RunScript("CREATE TABLE names (name TEXT PRIMARY KEY)"); });

  Sql alone(place.Location());
  alone.Begin(SqlTransaction::Exclusive);
  alone.Run("INSERT INTO names VALUES ('first')");
  std::jthread writer([&] {
    database.Write([](Sql& sql) {
      const int earlier = sql.Row("SELECT COUNT(*) FROM names")->Int(0);
      sql.Run("INSERT INTO names VALUES (?)", {earlier == 1 ? "second" : "blind"});
    });
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // Until the writer waits.
  alone.Run("COMMIT");
  writer.join();

  database.Read([](Sql& sql) {
    const std::vector<SqlRow> names = sql.Rows("SELECT name FROM names ORDER BY name");
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[1].Text(0), "second");
  });
}

/// Rows of a few pages each, which writes replace in place: the log grows by those pages with each commit,
/// while the file stays small.
void ReplaceBlobs(Database& database, int threads, int writesEach) {
  constexpr int ROWS_EACH = 8;
  std::vector<std::jthread> writers;
  for (int thread = 0; thread < threads; ++thread) {
    writers.emplace_back([&, thread] {
      for (int write = 0; write < writesEach; ++write) {
        database.Write([&](Sql& sql) {
          sql.Run("INSERT OR REPLACE INTO blobs VALUES (?, randomblob(16000))",
                  {thread * ROWS_EACH + write % ROWS_EACH});
          sql.Run("UPDATE counts SET writes = writes + 1");
        });
      }
    });
  }
}

void MakeBlobs(Database& database) {
  database.Write([](Sql& sql) {
    sql.RunScript(R"(
      CREATE TABLE blobs (id INTEGER PRIMARY KEY, data BLOB);
      CREATE TABLE counts (writes INTEGER);
      INSERT INTO counts VALUES (0);)");
  });
}

int Writes(Database& database) {
  int writes = 0;
  database.Read([&](Sql& sql) { writes = sql.Row("SELECT writes FROM counts")->Int(0); });
  return writes;
}

/// A connection of another program to the file, as the operator's shell has: with none of the server's
/// settings, and SQLite's own way of copying the log.
class OtherProgram {
 public:
  explicit OtherProgram(const std::string& file) {
    sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_busy_timeout(connection, 5000);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  ~OtherProgram() { sqlite3_close(connection); }

  int Run(const std::string& script) {
    return sqlite3_exec(connection, script.c_str(), nullptr, nullptr, nullptr);
  }
  int CopyLog() {
    return sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }

 private:
  sqlite3* connection = nullptr;
};

// A writer takes room in the file for the pages that its log holds while another program copies the log into
// the file beside it. Taking the room writes nothing that the copy wrote.
TEST(Database, RoomTakenInAFileWhileAnotherProgramCopiesItsLogChangesNoPageOfIt) {
  constexpr int ROUNDS = 10;
  constexpr int ROWS_EACH = 500;
  constexpr int ROW_BYTES = 20'000;
  const TemporaryDirectory folder;
  const std::string file = (folder.Path() / "test.db").string();
  Sql writer(file);
  writer.RunScript("CREATE TABLE rows (body TEXT); CREATE TABLE notes (value INTEGER)");
  // Its writes stay in the log, so that the file is shorter than what they hold, until its copy.
  OtherProgram other(file);
  ASSERT_EQ(other.Run("PRAGMA wal_autocheckpoint = 0"), SQLITE_OK);
  OtherProgram copier(file);
  const std::string rows = fmt::format(
      "BEGIN IMMEDIATE; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {}) "
      "INSERT INTO rows SELECT printf('%.*c', {}, 'A') FROM n; COMMIT",
      ROWS_EACH, ROW_BYTES);
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(other.Run(rows), SQLITE_OK);
    std::atomic<bool> isCopying = true;
    std::jthread copy([&] {
      copier.CopyLog();
      isCopying = false;
    });
    while (isCopying) {
      writer.Begin(SqlTransaction::Write);
      writer.Run("INSERT INTO notes VALUES (?)", {round});
      writer.HoldFileRoom();
      writer.Run("COMMIT");
    }
    copy.join();
    const SqlRow counts =
        writer.Row("SELECT COUNT(*), SUM(body <> printf('%.*c', ?, 'A')) FROM rows", {ROW_BYTES}).value();
    ASSERT_EQ(counts.Int(0), (round + 1) * ROWS_EACH);
    ASSERT_EQ(counts.Int(1), 0) << "rows changed";
    ASSERT_EQ(writer.Row("PRAGMA quick_check")->Text(0), "ok");
  }
}

TEST(Database, AFileKeepsItsLogShortUnderSteadyWritesWhileReadersHoldIt) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db", TestDatabase::Kind::File);
  Database database(place.Location());
  MakeBlobs(database);
  int pageSize = 0;
  database.Read([&](Sql& sql) { pageSize = sql.Row("PRAGMA page_size")->Int(0); });

  // Readers that go through every row, one after another, so that one nearly always holds the log.
  std::atomic<bool> writing = true;
  std::vector<std::jthread> readers;
  for (int reader = 0; reader < 2; ++reader) {
    readers.emplace_back([&] {
      while (writing) {
        database.Read([](Sql& sql) { sql.Row("SELECT SUM(length(data)) FROM blobs"); });
      }
    });
  }
  // Each write adds at least four pages: the log would grow to six times its bound.
  constexpr int THREADS = 4;
  constexpr int WRITES_EACH = 2000;
  ReplaceBlobs(database, THREADS, WRITES_EACH);
  writing = false;
  readers.clear();

  EXPECT_EQ(Writes(database), THREADS * WRITES_EACH);
  // Its file never shrinks, so its length is the most that it ever held. It goes on growing while the copy
  // before the bound waits for a slow disk.
  const auto logBytes = std::filesystem::file_size(place.Location() + "-wal");
  EXPECT_LT(logBytes, 3 * Database::LOG_PAGES_AT_MOST * (pageSize + 24));
}

TEST(Database, AFileLosesNoChangeWhenItsServerEndsWithoutWarningOrStopsAndStartsAgain) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db", TestDatabase::Kind::File);
  constexpr int WRITES_EACH = 300;  // Enough for the log to be copied several times meanwhile.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Ends as a killed server does, with no connection closed and whatever copy is under way cut short.
    Database database(place.Location());
    MakeBlobs(database);
    ReplaceBlobs(database, 4, WRITES_EACH);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  {
    Database database(place.Location());
    EXPECT_EQ(Writes(database), 4 * WRITES_EACH);
    ReplaceBlobs(database, 4, WRITES_EACH);
  }
  Database database(place.Location());
  EXPECT_EQ(Writes(database), 8 * WRITES_EACH);
  database.Read([](Sql& sql) {
    EXPECT_EQ(sql.Row("PRAGMA integrity_check")->Text(0), "ok");
    EXPECT_EQ(sql.Row("SELECT COUNT(*) FROM blobs WHERE length(data) = 16000")->Int(0), 32);
  });
}

TEST(Database, RefusesTheDataOfANewerServer) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  Database(place.Location()).Write([](Sql& sql) { sql.Run("INSERT INTO migrations (number) VALUES (999)"); });
  EXPECT_THROW(Database{place.Location()}, StorageError);
}

}  // namespace
}  // namespace tarvo
