#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/child_process.h"
#include "base/files.h"
#include "server/storage/sql.h"
#include "server_test.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Small enough for the system to give it blocks smaller than a memory page, as it does to small disks, which
// is what leaves holes in a shared memory file grown a byte to each page.
constexpr const char* DISK_SIZE = "16M";
constexpr const char* BLOCK_BYTES = "1024";
constexpr int NO_SPACE_EXIT_STATUS = 73;
// Freed once the disk is full: as much as a server killed on it needs to open its database again, and as
// little as one stopped cleanly needs to open it for reading.
constexpr size_t KILLED_ROOM_BYTES = 64 * 1024;
constexpr size_t STOPPED_ROOM_BYTES = 36 * 1024;
constexpr size_t ROOM_PIECE_BYTES = 4096;
// Left on the disk for a server that players keep busy: more than it needs, and far less than its log grows
// to while a reader holds on to it.
constexpr size_t BUSY_ROOM_BYTES = 8 << 20;
// Less than the log grows to between two copies while the disk has room.
constexpr size_t SHORT_ROOM_BYTES = 2 << 20;
constexpr int WRITERS = 16;
// Together, enough for a log many times as large as that room.
constexpr int CHANGES_EACH = 300;
// Each time the database file is put on disk, as on a disk that other programs keep busy; and fewer changes,
// which still grow the log well past the room while a copy of it takes that long.
constexpr int SLOW_FLUSH_MILLISECONDS = 500;
constexpr int SLOW_FLUSH_CHANGES_EACH = 150;
// Bounds the changes sent to a server whose disk is filling, or on its way back.
constexpr int CHANGES_AT_MOST = 5'000;
// A server that could not enter its battle server tries again every few seconds.
constexpr int REGISTRATION_LOOKS = 600;
constexpr auto REGISTRATION_LOOK_PAUSE = std::chrono::milliseconds(50);
// What a change answers while the database is unavailable.
constexpr int UNAVAILABLE_STATUS = 503;
constexpr int SERVICE_UNAVAILABLE = 1123;
// Refusals of a full disk in a row, and how long the log keeps quiet of their cause after a line.
constexpr int REFUSALS_TO_COUNT = 100;
constexpr double LOG_QUIET_SECONDS = 10;
// Far more than the changes that fill a few pages of the tables.
constexpr int MOST_CHANGES_TO_FILL = 5000;
constexpr double PSQL_PATIENCE_SECONDS = 60;

/// A folder, with what it holds, moved onto a small disk of its own made in a file, for the length of a test.
/// Only the administrator may mount one.
class SmallDisk {
 public:
  SmallDisk(const fs::path& image, const fs::path& folder) : folder(folder), log(image.string() + ".log") {
    if (Run("/usr/bin/truncate", {"-s", DISK_SIZE, image}) != 0 ||
        Run("/usr/sbin/mkfs.ext4", {"-q", "-F", "-b", BLOCK_BYTES, image}) != 0) {
      return;
    }
    const fs::path kept = folder.string() + ".kept";
    fs::rename(folder, kept);
    fs::create_directory(folder);
    isMounted = Run("/usr/bin/mount", {"-o", "loop", image, folder}) == 0;
    fs::copy(kept, folder, fs::copy_options::recursive);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  // Lazily, in case a test that failed left a server on it.
  ~SmallDisk() {
    if (isMounted) Run("/usr/bin/umount", {"--lazy", folder});
  }

  bool IsMounted() const { return isMounted; }
  std::string Log() const { return ReadFile(log).value_or(""); }

  /// Writes ever smaller pieces to it until not one byte more fits, but for `room` that `FreeRoom` gives
  /// back.
  void Fill(size_t room) const {
    Write(folder / "room", ROOM_PIECE_BYTES, room);
    for (const size_t piece : {1 << 20, 4096, 512})
      Write(folder / ("filling-" + std::to_string(piece)), piece);
    Flush();
  }

  void FreeRoom() const { Release("room"); }

  void Release(const std::string& name) const {
    fs::remove(folder / name);
    Flush();
  }

  /// All the space that filling took.
  void Empty() const {
    for (const size_t piece : {1 << 20, 4096, 512})
      fs::remove(folder / ("filling-" + std::to_string(piece)));
    // Blocks that were freed are given out again once the file system's journal has kept their freeing.
    Flush();
  }

 private:
  int Run(const char* program, std::vector<std::string> arguments) const {
    return ChildProcess(program, arguments, log).Wait();
  }

  /// Up to `size` bytes, as much as fits, in pieces of that size.
  static void Write(const fs::path& file, size_t piece, size_t size = SIZE_MAX) {
    const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0) << file;
    const std::vector<char> bytes(piece, 'x');
    size_t written = 0;
    while (written < size && write(descriptor, bytes.data(), piece) == static_cast<ssize_t>(piece)) {
      written += piece;
    }
    close(descriptor);
  }

  void Flush() const {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    syncfs(descriptor);
    close(descriptor);
  }

  fs::path folder;
  fs::path log;
  bool isMounted = false;
};

/// Waits, a while at most, for a battle server to be entered in that database, which players need to be sent
/// to one.
bool IsBattleServerEntered(const fs::path& database) {
  Sql sql(database.string());
  for (int look = 0; look < REGISTRATION_LOOKS; ++look) {
    if (sql.Row("SELECT COUNT(*) FROM battle_servers")->Int(0) > 0) return true;
    std::this_thread::sleep_for(REGISTRATION_LOOK_PAUSE);
  }
  return false;
}

/// The server killed or stopped cleanly on a disk that then filled up, and started on it with a little room
/// freed.
struct FullDiskCase {
  const char* Name;
  bool IsKilled;
  size_t Room;
};

// A server killed on a disk that then filled up, its log and the log's shared memory left behind, neither
// dies of a signal nor loops: it ends with a status of its own and one line that says where space is wanted.
// Once there is room it serves what it had, the last change before the kill with it. One stopped cleanly
// needs only its index to open, and serves reads on a disk too full for its start-up writes: it says so in
// one line, refuses changes, and enters its battle server once there is space again.
// Only the administrator may mount the disk, so only the administrator's test runs include it.
TEST(FullDiskAsRoot, AServerOnAFullDiskEndsWithOneLineOrServesReadsAndAllItHadOnceThereIsRoom) {
  for (const FullDiskCase& test : {FullDiskCase{"killed", true, KILLED_ROOM_BYTES},
                                   FullDiskCase{"stopped", false, STOPPED_ROOM_BYTES}}) {
    SCOPED_TRACE(test.Name);
    const TemporaryDirectory scratch;
    TestServer server({.InFile = true});
    server.Stop();
    const SmallDisk disk(scratch.Path() / "disk.img", server.DataDirectory());
    ASSERT_TRUE(disk.IsMounted()) << "No small disk could be mounted: " << disk.Log();
    const fs::path data = fs::canonical(server.DataDirectory());
    // As the guide for hosting gives it.
    const std::string noSpace =
        "no space is left in " + data.string() + " for the database, which needs 5 MB free there";

    server.Start();
    ApiClient ana(server.Port());
    ana.LogIn("device-ana");
    ana.Call("UpdateUserData", R"({"Data": {"Language": "Spanish"}})"_json);
    if (test.IsKilled) {
      server.Kill();
      ASSERT_TRUE(fs::exists(data / "tarvo.db-wal") && fs::exists(data / "tarvo.db-shm"));
    } else {
      ASSERT_EQ(server.Stop(), 0) << server.Log();
    }
    disk.Fill(test.Room);

    if (test.IsKilled) {
      EXPECT_THROW(server.Start(), std::runtime_error);
      EXPECT_EQ(server.Process().Wait(), NO_SPACE_EXIT_STATUS);
      EXPECT_NE(server.Log().find("tarvo-server: " + noSpace), std::string::npos) << server.Log();
      disk.FreeRoom();
      server.Start();
      EXPECT_EQ(ana.Stored("Language"), "Spanish");
    } else {
      disk.FreeRoom();
      server.Start();
      EXPECT_NE(server.Log().find(noSpace), std::string::npos) << server.Log();
      EXPECT_EQ(ana.Stored("Language"), "Spanish");
      EXPECT_EQ(ana.Post("GetTitleData", "{}").Status, 200);
      // Each change is answered as an unavailable database, which the game sends again once there is room,
      // and its cause is logged once a quiet time.
      const auto since = std::chrono::steady_clock::now();
      for (int refusal = 0; refusal < REFUSALS_TO_COUNT; ++refusal) {
        const auto answer = ana.Post("UpdateUserData", R"({"Data": {"Language": "French"}})");
        ASSERT_EQ(answer.ErrorCode(), SERVICE_UNAVAILABLE) << server.Log();
        ASSERT_NE(answer.Field("Retry-After"), "");
      }
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
      const std::string log = server.Log();
      EXPECT_LE(std::ranges::count(log, '\n'), 2 + static_cast<int>(seconds / LOG_QUIET_SECONDS)) << log;
      disk.Empty();
      EXPECT_TRUE(IsBattleServerEntered(data / "tarvo.db"));
      ana.Call("UpdateUserData", R"({"Data": {"Language": "French"}})"_json);
      EXPECT_EQ(ana.Stored("Language"), "French");
    }
    server.Stop();
  }
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

/// A player who changes one value again and again, and keeps the last value that the server answered.
class Writer {
 public:
  explicit Writer(const TestServer& server, int number) : Api(server.Port()) {
    Api.LogIn(fmt::format("device-of-writer-{}", number));
  }

  /// Sends the next change, and returns the code of the error that answered it, or 0.
  int Change() {
    const std::string value = fmt::format("value-{}", ++sent);
    const int code =
        Api.Post("UpdateUserData", fmt::format(R"({{"Data": {{"Language": "{}"}}}})", value)).ErrorCode();
    if (code == 0) Answered = value;
    return code;
  }

  ApiClient Api;
  std::string Answered;

 private:
  int sent = 0;
};

std::vector<std::unique_ptr<Writer>> Writers(const TestServer& server) {
  std::vector<std::unique_ptr<Writer>> writers;
  for (int number = 0; number < WRITERS; ++number)
    writers.push_back(std::make_unique<Writer>(server, number));
  return writers;
}

/// Has every writer change its value `count` times at once, and returns how many changes were refused.
int ChangeAtOnce(std::vector<std::unique_ptr<Writer>>& writers, int count) {
  std::atomic<int> refused = 0;
  {
    std::vector<std::jthread> threads;
    for (const auto& writer : writers) {
      threads.emplace_back([&, &writer = *writer] {
        for (int change = 0; change < count; ++change)
          refused += writer.Change() != 0;
      });
    }
  }
  return refused;
}

/// A server on a small disk with some room, busy with players.
/// While it lives, the programs that start put their database file on disk slowly, as on a disk that other
/// programs keep busy, and the rest as fast as ever.
class SlowFileFlush {
 public:
  SlowFileFlush() {
    Set("LD_PRELOAD", SLOW_SYNC_LIBRARY);
    Set("TARVO_SLOW_SYNC_FILE", "tarvo.db");
    Set("TARVO_SLOW_SYNC_MILLISECONDS", std::to_string(SLOW_FLUSH_MILLISECONDS));
    // The library comes before the sanitizers' own, which they would otherwise refuse.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    Set("ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0");
  }
  SlowFileFlush(const SlowFileFlush&) = delete;
  SlowFileFlush& operator=(const SlowFileFlush&) = delete;
  ~SlowFileFlush() {
    for (const auto& [name, value] : kept) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void Set(const std::string& name, const std::string& value) {
    const char* was = std::getenv(name.c_str());
    kept.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> kept;
};

class BusyOnASmallDiskAsRoot : public testing::Test {
 protected:
  BusyOnASmallDiskAsRoot() {
    server.Stop();
    disk = std::make_unique<SmallDisk>(scratch.Path() / "disk.img", server.DataDirectory());
    server.Start();
    writers = Writers(server);
  }

  /// Starts the server again with that much room on its disk, has every player make that many changes at
  /// once, and expects each to have been taken, with the log kept within the room.
  void ExpectChangesTakenWithin(size_t room, int changesEach) {
    server.Stop();
    disk->Empty();
    disk->Fill(room);
    disk->FreeRoom();
    server.Start();

    ASSERT_EQ(ChangeAtOnce(writers, changesEach), 0) << FirstLine(server.Log());
    EXPECT_LT(LogBytes(), room);
    ExpectEveryAnsweredChangeKept();
  }

  fs::path Data() const { return fs::canonical(server.DataDirectory()); }
  std::uintmax_t LogBytes() const { return fs::file_size(Data() / "tarvo.db-wal"); }

  void ExpectEveryAnsweredChangeKept() {
    for (const auto& writer : writers)
      EXPECT_EQ(writer->Api.Stored("Language").AsString(), writer->Answered);
  }

  const TemporaryDirectory scratch;
  TestServer server{
      {.Arguments = {"--player-request-burst", "0", "--changes-per-player-day", "0"}, .InFile = true}};
  std::unique_ptr<SmallDisk> disk;
  std::vector<std::unique_ptr<Writer>> writers;
};

// The server's own log of changes never takes the last of the disk from the changes themselves, even where
// the disk has less room than the log grows by between two copies.
TEST_F(BusyOnASmallDiskAsRoot, ALogThatGrowsIsEmptiedBeforeItFillsTheDisk) {
  ASSERT_TRUE(disk->IsMounted()) << "No small disk could be mounted: " << disk->Log();
  for (const size_t room : {BUSY_ROOM_BYTES, SHORT_ROOM_BYTES}) {
    SCOPED_TRACE(room);
    ExpectChangesTakenWithin(room, CHANGES_EACH);
  }
  EXPECT_EQ(server.Log(), "");
}

// So too where each copy of the log into the file takes long, since putting the file on disk does: the
// players' changes grow the log meanwhile, and are held back before it fills the disk.
TEST_F(BusyOnASmallDiskAsRoot, ALogThatGrowsWhileItsCopiesTakeLongIsEmptiedBeforeItFillsTheDisk) {
  ASSERT_TRUE(disk->IsMounted()) << "No small disk could be mounted: " << disk->Log();
  const SlowFileFlush slow;
  ExpectChangesTakenWithin(SHORT_ROOM_BYTES, SLOW_FLUSH_CHANGES_EACH);
  EXPECT_EQ(server.Log(), "");
}

// A reader that holds on to the log keeps it from being copied, until the disk is full. Once the reader is
// gone, though nothing else is freed, the server gives the log's own space back and takes as many changes as
// before: the file already holds the room for the pages that the log brings it.
TEST_F(BusyOnASmallDiskAsRoot, AServerWhoseLogFilledTheDiskComesBackOnceItsReaderIsGone) {
  ASSERT_TRUE(disk->IsMounted()) << "No small disk could be mounted: " << disk->Log();
  disk->Fill(BUSY_ROOM_BYTES);
  disk->FreeRoom();
  auto reader = std::make_unique<Sql>((Data() / "tarvo.db").string());
  reader->Begin(SqlTransaction::Read);
  reader->Row("SELECT COUNT(*) FROM answers");

  Writer& first = *writers.front();
  int sent = 0;
  while (first.Change() == 0 && sent < CHANGES_AT_MOST)
    ++sent;
  ASSERT_LT(sent, CHANGES_AT_MOST) << "the disk never filled";
  reader.reset();

  for (sent = 0; first.Change() != 0 && sent < CHANGES_AT_MOST;)
    ++sent;
  ASSERT_LT(sent, CHANGES_AT_MOST) << "the server took no change again";
  EXPECT_EQ(ChangeAtOnce(writers, CHANGES_EACH), 0) << FirstLine(server.Log());
  ExpectEveryAnsweredChangeKept();
}

/// A tablespace of the test's PostgreSQL cluster in a folder, for the length of a test, made and dropped
/// through `psql` since statements of the server's own take no names from outside.
class Tablespace {
 public:
  Tablespace(std::string name, const fs::path& folder) : name(std::move(name)) {
    const std::string dataFolder = Psql("postgres", "SHOW data_directory");
    struct stat cluster {};
    isMade = stat(dataFolder.c_str(), &cluster) == 0 &&
             chown(folder.c_str(), cluster.st_uid, cluster.st_gid) == 0 &&
             Run("postgres", fmt::format("CREATE TABLESPACE {} LOCATION '{}'", this->name, folder.string()));
  }
  Tablespace(const Tablespace&) = delete;
  Tablespace& operator=(const Tablespace&) = delete;
  ~Tablespace() {
    if (isMade) Run("postgres", "DROP TABLESPACE " + name);
  }

  bool IsMade() const { return isMade; }

  /// Moves all tables of that database and their indexes here.
  bool Take(const std::string& database) const {
    return Run(database, "ALTER TABLE ALL IN TABLESPACE pg_default SET TABLESPACE " + name) &&
           Run(database, "ALTER INDEX ALL IN TABLESPACE pg_default SET TABLESPACE " + name);
  }

 private:
  static std::string Psql(const std::string& database, const std::string& statement) {
    ChildProcess psql("/usr/bin/psql",
                      {"--no-psqlrc", "-At", "-v", "ON_ERROR_STOP=1", "-d", database, "-c", statement});
    std::string output = psql.ReadLine(PSQL_PATIENCE_SECONDS).value_or("");
    return psql.Wait() == 0 ? output : "";
  }
  static bool Run(const std::string& database, const std::string& statement) {
    ChildProcess psql("/usr/bin/psql",
                      {"--no-psqlrc", "-q", "-v", "ON_ERROR_STOP=1", "-d", database, "-c", statement});
    return psql.Wait() == 0;
  }

  std::string name;
  bool isMade = false;
};

// A PostgreSQL database whose disk is full answers each change as unavailable, to try again later, and says
// why in its log; once there is room again, changes are made as before. Only the administrator may mount the
// disk.
TEST(FullDiskOnPostgreSQLAsRoot, AChangeThatFindsNoSpaceIsAnsweredAsUnavailableUntilThereIsRoom) {
  const TemporaryDirectory scratch;
  const fs::path folder = scratch.Path() / "tablespace";
  fs::create_directory(folder);
  const SmallDisk disk(scratch.Path() / "disk.img", folder);
  ASSERT_TRUE(disk.IsMounted()) << "No small disk could be mounted: " << disk.Log();
  fs::create_directory(folder / "cluster");
  const Tablespace tablespace(fmt::format("full_disk_{}", getpid()), folder / "cluster");
  // Requests as fast as the test sends them.
  TestServer server({.Arguments = {"--player-request-burst", "0", "--changes-per-player-day", "0"}});
  ASSERT_TRUE(server.Database().IsPostgres()) << NEEDS_POSTGRESQL;
  ASSERT_TRUE(tablespace.IsMade());
  ASSERT_TRUE(tablespace.Take(server.Database().Location()));
  ApiClient ana(server.Port());
  ana.LogIn("device-ana");

  disk.Fill(0);
  // Each change keeps its answer in a row of its own, so the tables soon need another page.
  const std::string change = R"({"Data": {"Language": "Spanish"}})";
  HttpAnswer answer;
  for (int count = 0; count < MOST_CHANGES_TO_FILL && answer.Status != UNAVAILABLE_STATUS; ++count) {
    answer = ana.Post("UpdateUserData", change, fmt::format("change-{}", count));
    ASSERT_TRUE(answer.Status == 200 || answer.Status == UNAVAILABLE_STATUS) << answer.Body;
  }
  ASSERT_EQ(answer.Status, UNAVAILABLE_STATUS);
  EXPECT_EQ(answer.ErrorCode(), SERVICE_UNAVAILABLE);
  EXPECT_NE(answer.Field("Retry-After"), "");
  EXPECT_NE(server.Log().find("the database server has no space left on its disk: could not extend file"),
            std::string::npos)
      << server.Log();

  disk.Empty();
  const HttpAnswer after = ana.Post("UpdateUserData", change, "change-after");
  EXPECT_EQ(after.Status, 200) << after.Body;
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace tarvo
