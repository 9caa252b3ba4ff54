/*
 * Checks the memory cap worked out from a process's control groups, and the measure of memory in
 * use. Each case of the first test lays out imitation proc and sys files in a temporary folder and
 * passes that folder as the root, so the machine's own groups play no part. The second test
 * measures the running process itself.
 */
#include "base/memory_cap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "base/files.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t MB = 1 << 20;
// What the process itself holds, as it tells the cap.
constexpr std::int64_t HELD = 50 * MB;

TEST(MemoryCap, TheLowestCapOfTheProcesssGroupAndThoseAboveItHoldsUnderEitherLayout) {
  struct Case {
    std::string name;
    std::string groups;
    std::map<std::string, std::string> files;
    // Empty means that no cap applies.
    std::optional<std::int64_t> cap;
  };
  // The files hold plain bytes as text, so 400 MB is written as 419430400.
  const std::string limit = std::to_string(400 * MB);
  const std::string higher = std::to_string(900 * MB);
  // In the shared cases, what others hold comes off the cap. Newer layout: 250 MB less the
  // process's own 50 leaves 200 for others, and 400 - 200 is 200. Older layout: 150 - 50 is 100,
  // and 400 - 100 is 300. The file, cache and plain rss lines do not count. In the process's own
  // group 50 - 50 is 0, so the cap stays whole.
  const Case cases[] = {
      {"a service's cap, newer layout",
       "0::/system.slice/tarvo.service\n",
       {{"sys/fs/cgroup/system.slice/tarvo.service/memory.max", limit + "\n"},
        {"sys/fs/cgroup/system.slice/memory.max", "max\n"}},
       400 * MB},
      {"a lower cap above the process's own group",
       "0::/box/inner\n",
       {{"sys/fs/cgroup/box/inner/memory.max", higher + "\n"},
        {"sys/fs/cgroup/box/memory.max", limit + "\n"}},
       400 * MB},
      {"no cap anywhere",
       "0::/user.slice\n",
       {{"sys/fs/cgroup/user.slice/memory.max", "max\n"}},
       std::nullopt},
      {"older layout, memory among other names",
       "12:cpu,cpuacct:/x\n7:memory:/docker/abc\n0::/\n",
       {{"sys/fs/cgroup/memory/docker/abc/memory.limit_in_bytes", limit + "\n"},
        {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
       400 * MB},
      {"older layout, a container that sees only its own group at the root",
       "7:memory:/docker/abc\n",
       {{"sys/fs/cgroup/memory/memory.limit_in_bytes", limit + "\n"}},
       400 * MB},
      {"the newer layout beside the older one",
       "0::/app\n",
       {{"sys/fs/cgroup/unified/app/memory.max", limit + "\n"}},
       400 * MB},
      {"figures that are no cap", "0::/a\n", {{"sys/fs/cgroup/a/memory.max", "lots\n"}}, std::nullopt},
      {"a cap above that other programs share, newer layout",
       "0::/box/tarvo\n",
       {{"sys/fs/cgroup/box/memory.max", limit + "\n"},
        {"sys/fs/cgroup/box/memory.stat", "file 5000000000\nanon " + std::to_string(250 * MB) + "\n"},
        {"sys/fs/cgroup/box/tarvo/memory.stat", "anon " + std::to_string(HELD) + "\n"}},
       200 * MB},
      {"a cap above that other programs share, older layout",
       "7:memory:/box/tarvo\n",
       {{"sys/fs/cgroup/memory/box/memory.limit_in_bytes", limit + "\n"},
        {"sys/fs/cgroup/memory/box/memory.stat",
         "cache 1\nrss 1\ntotal_rss " + std::to_string(150 * MB) + "\n"}},
       300 * MB},
      {"what the process holds is counted once, in its own group",
       "0::/tarvo.service\n",
       {{"sys/fs/cgroup/tarvo.service/memory.max", limit + "\n"},
        {"sys/fs/cgroup/tarvo.service/memory.stat", "anon " + std::to_string(HELD) + "\n"}},
       400 * MB},
      {"no groups known", "", {}, std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A system's files as the process would find them: its own groups, and what each group's files say.
    const TemporaryDirectory system;
    // The path must not start with a slash, or the / operator would drop the temporary folder and
    // point at the real one.
    WriteFileAtomically(system.Path() / "proc/self/cgroup", test.groups, {.Durable = false});
    for (const auto& [file, text] : test.files)
      WriteFileAtomically(system.Path() / file, text, {.Durable = false});
    // HELD is passed in, not measured, so the sums do not depend on the test program's own size.
    EXPECT_EQ(MemoryCapBytes(system.Path(), HELD), test.cap);
  }
}

TEST(MemoryCap, TheProcessHoldsWhatItTouches) {
  const std::int64_t before = MemoryInUse();
  EXPECT_GT(before, 0);
  // Filling the string writes to its pages, which makes the system back them with real memory.
  std::string touched(64 * MB, 'x');
  // Asking for 48 of the 64 MB leaves room for memory that the process gives back in between.
  EXPECT_GE(MemoryInUse(), before + 48 * MB);
  // Reading the string after the measurement keeps it in use until then.
  EXPECT_EQ(touched.back(), 'x');
}

}  // namespace
}  // namespace tarvo
