#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "core/net/test_peer.h"
#include "core/utils/debug_log.h"

namespace tarvocore {
namespace {

/// Whether a new client is greeted, which a server does only when it has room for the connection.
bool IsGreeted(NetworkService& clients, int port) {
  const PacketPtr greeting = TestPeer::Connect(clients, port)->Await();
  return greeting && greeting->PopMessageCode() == MessageCode::ConnectionReadyResponse;
}

TEST(ServerLimits, ARoleKeepsItsCapacityUnlessTheHostAsksForMore) {
  // A battle server serves the two players of its match.
  const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {3, 3}};
  for (const auto& [capacity, expected] : cases) {
    SCOPED_TRACE(capacity);
    NetworkService server;
    server.Initialize(true, capacity);
    const int port = server.Listen(LOOPBACK, 0, 8);
    NetworkService clients;
    for (int i = 0; i < expected; ++i) {
      EXPECT_TRUE(IsGreeted(clients, port)) << "connection " << i;
    }
    EXPECT_FALSE(IsGreeted(clients, port));
  }
}

/// Takes every file descriptor that is left, so that the next accept fails, and gives them back when
/// destroyed.
class DescriptorDrought {
 public:
  /// Leaves `spare` descriptors free.
  explicit DescriptorDrought(int spare) {
    getrlimit(RLIMIT_NOFILE, &saved);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    }
    rlimit lowered = saved;
    lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, highest + LEEWAY);
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd = open("/dev/null", O_RDONLY); fd >= 0; fd = open("/dev/null", O_RDONLY)) {
      taken.push_back(fd);
    }
    for (int i = 0; i < spare && !taken.empty(); ++i) {
      close(taken.back());
      taken.pop_back();
    }
  }

  ~DescriptorDrought() {
    for (const int fd : taken) {
      close(fd);
    }
    setrlimit(RLIMIT_NOFILE, &saved);
  }

 private:
  static constexpr int LEEWAY = 64;

  rlimit saved{};
  std::vector<int> taken;
};

/// Lines of the shared log, for a test to wait on.
class LogWatch {
 public:
  LogWatch() {
    DebugLog::AttachOutput([this](std::string_view line) {
      std::lock_guard guard(mutex);
      lines.emplace_back(line);
      changed.notify_all();
    });
  }
  ~LogWatch() { DebugLog::AttachOutput(nullptr); }

  bool AwaitLineStartingWith(std::string_view start) {
    std::unique_lock guard(mutex);
    return changed.wait_for(guard, PATIENCE, [&] {
      return std::ranges::any_of(lines, [&](const std::string& line) { return line.starts_with(start); });
    });
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> lines;
};

TEST(ServerLimits, ReportsAFailedAcceptAndAcceptsAgainOnceItCan) {
  LogWatch log;
  NetworkService server;
  server.Initialize(false);
  const int port = server.Listen(LOOPBACK, 0, 8);
  NetworkService clients;
  ASSERT_TRUE(
      IsGreeted(clients, port));  // Both ends now hold all the descriptors that they need of their own.

  std::shared_ptr<TestPeer> waiting;
  {
    const DescriptorDrought drought(
        1);  // Room for the client's end of the connection, and none for the server's.
    waiting = TestPeer::Connect(clients, port);
    ASSERT_TRUE(log.AwaitLineStartingWith("Failed to accept"));
  }
  const PacketPtr greeting = waiting->Await();
  ASSERT_TRUE(greeting);
  EXPECT_EQ(greeting->PopMessageCode(), MessageCode::ConnectionReadyResponse);
}

}  // namespace
}  // namespace tarvocore
