#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "base/child_process.h"
#include "base/files.h"
#include "base/strings.h"
#include "core/progression/backend_api.h"
#include "server/accounts/secrets.h"
#include "support/api_client.h"
#include "support/test_server.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

constexpr const char* SETTINGS = "GLIBC_TUNABLES";
// Limits on the address space, in kilobytes, that reach each of the start's steps that make threads. Below
// them the C++ library cannot even set itself up.
constexpr int MEMORY_LIMITS_KB[] = {100'000, 160'000, 250'000, 400'000, 600'000};
// More than fit under any of the limits, so that the start always fails somewhere.
constexpr const char* MANY_WORKERS = "256";
// Generous: a server that fails ends at once.
constexpr double FAILURE_PATIENCE_SECONDS = 60;
constexpr int FAILURE_STATUS = 1;

std::optional<std::string> SettingOf(TestServer& server) {
  const std::string prefix = std::string(SETTINGS) + "=";
  const auto environment = ReadFile(fmt::format("/proc/{}/environ", server.Process().Id()));
  for (const std::string& entry : Split(environment.value(), '\0')) {
    if (entry.starts_with(prefix)) return entry.substr(prefix.size());
  }
  return std::nullopt;
}

// A server for many players starts itself again, once, to have the C library ask for huge pages, and keeps
// its name; the game's own server, and one whose library settings were chosen, are left as they are.
TEST(Start, APublicServerStartsAgainOnceForHugePagesUnderItsOwnName) {
  const char* chosen = std::getenv(SETTINGS);
  TestServer open({.Private = false});
  TestServer own;
  EXPECT_EQ(ReadFile(fmt::format("/proc/{}/comm", open.Process().Id())), "tarvo-server\n");
  // The library cuts the setting where it reads it, so only its first tunable shows.
  if (chosen == nullptr) {
    EXPECT_EQ(SettingOf(open), "glibc.malloc.hugetlb=1");
    EXPECT_EQ(SettingOf(own), std::nullopt);
  } else {
    EXPECT_EQ(SettingOf(open), SettingOf(own));
  }
}

/// The server's command line, with all that it needs to start whatever has been built. Only the tests that
/// a sanitizer leaves out use it.
[[maybe_unused]] std::vector<std::string> ServerCommand(const std::filesystem::path& data) {
  return {ProgramDirectory() / "tarvo-server",
          "--data",
          data,
          "--title-data",
          AssetSources() / "title_data",
          "--port",
          "0",
          "--new-accounts-per-minute",
          "0"};
}

// Wherever the start runs out of memory, the server ends at once, with one line and a status of its own, and
// never hangs with the threads that it had started. A sanitizer's own memory does not fit under such limits.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(Start, AStartThatRunsOutOfMemoryEndsAtOnceWithOneLine) {
  for (const int limit : MEMORY_LIMITS_KB) {
    SCOPED_TRACE(limit);
    const TemporaryDirectory data;
    const std::filesystem::path log = data.Path() / "server.log";
    std::vector<std::string> arguments = ServerCommand(data.Path() / "data");
    arguments.insert(arguments.begin(), {"-c", fmt::format("ulimit -v {}; exec \"$0\" \"$@\"", limit)});
    arguments.insert(arguments.end(), {"--password-workers", MANY_WORKERS});
    ChildProcess server("/bin/sh", arguments, log);
    EXPECT_EQ(server.ReadLine(FAILURE_PATIENCE_SECONDS), std::nullopt);
    EXPECT_EQ(server.Stop(), FAILURE_STATUS);
    const std::string written = ReadFile(log).value_or("");
    EXPECT_TRUE(written.starts_with("tarvo-server: ")) << written;
    EXPECT_EQ(std::ranges::count(written, '\n'), 1) << written;
  }
}

// What bounds leave beside a server at rest, in MB: from less than its password workers need at once, to room
// for some hashes though not for one on each core.
constexpr int ROOMS_MB[] = {128, 192, 256, 384, 512};
constexpr int REGISTRATIONS = 8;
constexpr double START_PATIENCE_SECONDS = 60;

std::int64_t AddressSpaceKb(const ChildProcess& process) {
  const std::string status = ReadFile(fmt::format("/proc/{}/status", process.Id())).value_or("");
  for (const std::string& line : Split(status, '\n')) {
    if (line.starts_with("VmSize:")) return std::stoll(line.substr(line.find_first_of("0123456789")));
  }
  return 0;
}

// Under a bound on its address space, the server either refuses to start, with one line that says what to
// change, or has room for every password hash that its workers make at once. It checks passwords on as many
// workers as the bound has room for: counted by the machine's memory, they found no room for their hashes.
// And its threads share the heaps that fit: with a heap of their own each, they took the room of the hashes
// as they served, and a server that started failed every registration.
TEST(Start, UnderABoundOnItsMemoryTheServerStartsOnlyWithRoomForEveryHash) {
  const TemporaryDirectory data;
  std::int64_t atRest = 0;
  {
    std::vector<std::string> command = ServerCommand(data.Path() / "plain");
    command.insert(command.end(), {"--password-workers", "2"});
    ChildProcess plain(command.front(), {command.begin() + 1, command.end()}, data.Path() / "plain.log");
    ASSERT_TRUE(plain.ReadLine(START_PATIENCE_SECONDS)) << ReadFile(data.Path() / "plain.log").value_or("");
    atRest = AddressSpaceKb(plain);
    EXPECT_EQ(plain.Stop(), 0);
  }
  ASSERT_GT(atRest, 0);

  for (const int room : ROOMS_MB) {
    SCOPED_TRACE(fmt::format("{} MB beside the server at rest", room));
    const std::filesystem::path log = data.Path() / fmt::format("bounded_{}.log", room);
    std::vector<std::string> command = ServerCommand(data.Path() / fmt::format("bounded_{}", room));
    command.insert(command.begin(),
                   {"-c", fmt::format("ulimit -v {}; exec \"$0\" \"$@\"", atRest + room * 1024)});
    ChildProcess bounded("/bin/sh", command, log);
    const std::optional<std::string> line = bounded.ReadLine(START_PATIENCE_SECONDS);
    if (!line) {
      EXPECT_NE(room, ROOMS_MB[std::size(ROOMS_MB) - 1]) << "room for some hashes, so it must start";
      EXPECT_EQ(bounded.Stop(), FAILURE_STATUS);
      const std::string written = ReadFile(log).value_or("");
      EXPECT_TRUE(written.starts_with("tarvo-server: ") && ContainsText(written, "ulimit -v")) << written;
      EXPECT_EQ(std::ranges::count(written, '\n'), 1) << written;
      continue;
    }
    ASSERT_TRUE(line->starts_with(tarvocore::SERVER_LISTENING_PREFIX)) << ReadFile(log).value_or("");
    const int port = std::stoi(line->substr(line->rfind(':') + 1));
    std::vector<int> errors(REGISTRATIONS, -1);
    {
      std::vector<std::jthread> players;
      for (int i = 0; i < REGISTRATIONS; ++i) {
        players.emplace_back([&, i] {
          try {
            ApiClient player(port);
            errors[i] = player.LogInBy(
                "RegisterAccount",
                Json::Object({{"Username", fmt::format("player_{}", i)}, {"Password", "lantern-9"}}));
          } catch (const ConnectionLost&) {
            // No answer: the error stays unset.
          }
        });
      }
    }
    EXPECT_EQ(errors, std::vector<int>(REGISTRATIONS, 0)) << ReadFile(log).value_or("");
    EXPECT_EQ(bounded.Stop(), 0);
  }
}

// A hash that finds no room while the server runs, as under a bound lowered beneath a running server, is
// answered as a busy server, to be tried again, and the lot is logged in one line. Each was an error of the
// server.
TEST(Start, AHashWithoutRoomIsAnsweredAsABusyServerAndLoggedOnce) {
  constexpr int REFUSED = 4;
  const TemporaryDirectory data;
  const std::filesystem::path log = data.Path() / "server.log";
  const std::vector<std::string> command = ServerCommand(data.Path() / "data");
  ChildProcess server(command.front(), {command.begin() + 1, command.end()}, log);
  const std::string line = server.ReadLine(START_PATIENCE_SECONDS).value_or("");
  ASSERT_TRUE(line.starts_with(tarvocore::SERVER_LISTENING_PREFIX)) << ReadFile(log).value_or("");
  ApiClient player(std::stoi(line.substr(line.rfind(':') + 1)));
  const auto registration = [&player](int index) {
    return player.Post("RegisterAccount", Json::Object({{"TitleId", tarvocore::TITLE_ID},
                                                        {"Username", fmt::format("player_{}", index)},
                                                        {"Password", "lantern-9"}})
                                              .Dump());
  };

  rlimit bound{.rlim_cur = static_cast<rlim_t>(AddressSpaceKb(server) * 1024) + PasswordHashBytes() / 2,
               .rlim_max = RLIM_INFINITY};
  ASSERT_EQ(prlimit(server.Id(), RLIMIT_AS, &bound, nullptr), 0);
  for (int index = 0; index < REFUSED; ++index) {
    const HttpAnswer answer = registration(index);
    EXPECT_EQ(answer.Status, 503) << answer.Body;
    EXPECT_NE(answer.Field("Retry-After"), "");
  }
  const std::string written = ReadFile(log).value_or("");
  EXPECT_EQ(std::ranges::count(written, '\n'), 1) << written;
  EXPECT_TRUE(ContainsText(written, "RegisterAccount failed: there is not enough memory to hash a password"))
      << written;

  bound.rlim_cur = RLIM_INFINITY;
  ASSERT_EQ(prlimit(server.Id(), RLIMIT_AS, &bound, nullptr), 0);
  EXPECT_EQ(registration(REFUSED).Status, 200);
  EXPECT_EQ(server.Stop(), 0);
}

// A control group of the test's own, made under the group that the test runs in, whose memory is capped. The
// processes that enter it are gone before it is removed.
class CappedGroup {
 public:
  explicit CappedGroup(std::int64_t cap) {
    std::string groups = ReadFile("/proc/self/cgroup").value_or("");
    for (const std::string& line : Split(groups, '\n')) {
      const std::vector<std::string> fields = Split(line, ':');
      if (fields.size() < 3) continue;
      const std::vector<std::string> names = Split(fields[1], ',');
      if (std::ranges::find(names, "memory") != names.end()) {
        Make(
            std::filesystem::path("/sys/fs/cgroup/memory") / std::filesystem::path(fields[2]).relative_path(),
            "memory.limit_in_bytes", cap);
      }
    }
    // The newer layout lets a group whose processes are its own hold no capped groups, so its cap is made at
    // the root of what the test sees.
    if (path.empty() && ContainsText(ReadFile("/sys/fs/cgroup/cgroup.controllers").value_or(""), "memory"))
      Make("/sys/fs/cgroup", "memory.max", cap);
  }
  ~CappedGroup() {
    std::error_code error;
    if (!path.empty()) std::filesystem::remove(path, error);
  }
  CappedGroup(const CappedGroup&) = delete;
  CappedGroup& operator=(const CappedGroup&) = delete;

  bool IsMade() const { return !path.empty(); }

  /// A start in the group: the shell enters it, then runs what follows its command.
  std::vector<std::string> Enter(std::vector<std::string> command) const {
    command.insert(command.begin(),
                   {"-c", fmt::format("echo $$ > {}/cgroup.procs && exec \"$0\" \"$@\"", path.string())});
    return command;
  }

 private:
  void Make(const std::filesystem::path& parent, const char* capFile, std::int64_t cap) {
    const std::filesystem::path group = parent / fmt::format("tarvo-start-{}", getpid());
    std::error_code error;
    if (!std::filesystem::create_directory(group, error)) return;
    std::ofstream(group / capFile) << cap;
    if (ReadFile(group / capFile).value_or("").starts_with(std::to_string(cap))) {
      path = group;
    } else {
      std::filesystem::remove(group, error);
    }
  }

  std::filesystem::path path;
};

constexpr std::int64_t CAPPED_MEMORY_BYTES = std::int64_t{400} << 20;
// Log-ins at once: more than a hash on each core would fit under the cap.
constexpr int LOGINS_AT_ONCE = 32;

// Under a cap on its group's memory, the server checks passwords on as many workers as the cap has room for,
// and a burst of log-ins is served. Counted by the machine's memory, their hashes went past the cap and the
// system ended the server. With more workers chosen than fit, it refuses to start with one line.
TEST(StartUnderAMemoryCapAsRoot, TheServerChecksAsManyPasswordsAtOnceAsItsGroupHasRoomFor) {
  const CappedGroup group(CAPPED_MEMORY_BYTES);
  // As root, the test can make one wherever the memory controller is mounted, as it is on the machines that
  // run these tests; a machine without it has no such cap to heed either.
  ASSERT_TRUE(group.IsMade()) << "No control group with a memory cap could be made under "
                              << ReadFile("/proc/self/cgroup").value_or("");
  const TemporaryDirectory data;
  std::vector<std::string> command = ServerCommand(data.Path() / "data");

  {
    std::vector<std::string> many = command;
    many.insert(many.end(), {"--password-workers", "8"});
    const std::filesystem::path log = data.Path() / "many.log";
    ChildProcess refused("/bin/sh", group.Enter(many), log);
    EXPECT_EQ(refused.ReadLine(FAILURE_PATIENCE_SECONDS), std::nullopt);
    EXPECT_EQ(refused.Stop(), FAILURE_STATUS);
    const std::string written = ReadFile(log).value_or("");
    EXPECT_TRUE(written.starts_with("tarvo-server: ") && ContainsText(written, "control group")) << written;
    EXPECT_EQ(std::ranges::count(written, '\n'), 1) << written;
  }

  const std::filesystem::path log = data.Path() / "server.log";
  ChildProcess server("/bin/sh", group.Enter(command), log);
  const std::string line = server.ReadLine(START_PATIENCE_SECONDS).value_or("");
  ASSERT_TRUE(line.starts_with(tarvocore::SERVER_LISTENING_PREFIX)) << ReadFile(log).value_or("");
  const int port = std::stoi(line.substr(line.rfind(':') + 1));
  for (const char* operation : {"RegisterAccount", "LoginWithUsername"}) {
    SCOPED_TRACE(operation);
    std::vector<int> errors(LOGINS_AT_ONCE, -1);
    {
      std::vector<std::jthread> players;
      for (int i = 0; i < LOGINS_AT_ONCE; ++i) {
        players.emplace_back([&, i] {
          try {
            // Each from an address of its own, as players are.
            ApiClient player(port, LOOPBACK + 1 + i);
            errors[i] = player.LogInBy(operation, Json::Object({{"Username", fmt::format("player_{}", i)},
                                                                {"Password", "lantern-9"}}));
          } catch (const ConnectionLost&) {
            // No answer: the error stays unset.
          }
        });
      }
    }
    EXPECT_EQ(errors, std::vector<int>(LOGINS_AT_ONCE, 0)) << ReadFile(log).value_or("");
  }
  EXPECT_EQ(server.Stop(), 0);
}
#endif

}  // namespace
}  // namespace tarvo
