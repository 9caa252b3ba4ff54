#include "base/memory_cap.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Above this, a figure of the older layout means that no cap is set.
constexpr std::int64_t NO_CAP = std::int64_t{1} << 60;

/// Where the memory of one layout is kept: the layout's root, the process's own group in it, the name of
/// the cap's file, and the name of the figure in its list of uses that counts what the group's processes hold
/// that the system cannot take back, as it can take the copies of files.
struct Layout {
  fs::path Mount;
  fs::path Group;
  const char* CapFile;
  const char* HeldFigure;
};

std::optional<std::int64_t> ReadFigure(const fs::path& file) {
  std::ifstream in(file);
  std::string text;
  if (!(in >> text) || text == "max") return std::nullopt;
  try {
    std::size_t used = 0;
    const long long figure = std::stoll(text, &used);
    if (used != text.size() || figure < 0 || figure >= NO_CAP) return std::nullopt;
    return figure;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

/// What a group's processes hold, as the group's `memory.stat` says in a line of `name figure`.
std::int64_t HeldInGroup(const fs::path& group, const char* figure) {
  std::ifstream in(group / "memory.stat");
  std::string name;
  for (std::int64_t bytes = 0; in >> name >> bytes;) {
    if (name == figure) return bytes;
  }
  return 0;
}

/// The process's groups that hold memory, as `/proc/self/cgroup` names them: lines of `number:names:path`,
/// where the newer layout's has no names and the older one's names `memory` among others.
std::vector<Layout> Layouts(const fs::path& root) {
  std::vector<Layout> layouts;
  std::ifstream in(root / "proc/self/cgroup");
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find(':');
    const auto second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string names = line.substr(first + 1, second - first - 1);
    const fs::path group = fs::path(line.substr(second + 1)).relative_path();
    if (names.empty()) {
      // The newer layout is mounted alone, or beside the older one.
      for (const char* mount : {"sys/fs/cgroup", "sys/fs/cgroup/unified"})
        layouts.push_back({root / mount, group, "memory.max", "anon"});
      continue;
    }
    std::istringstream list(names);
    for (std::string name; std::getline(list, name, ',');) {
      if (name == "memory")
        layouts.push_back({root / "sys/fs/cgroup/memory", group, "memory.limit_in_bytes", "total_rss"});
    }
  }
  return layouts;
}

}  // namespace

std::optional<std::int64_t> MemoryCapBytes(const fs::path& root, std::int64_t held) {
  std::optional<std::int64_t> lowest;
  for (const Layout& layout : Layouts(root)) {
    // Every group above the process's own caps it too, up to the root of the layout.
    for (fs::path group = layout.Group;; group = group.parent_path()) {
      const fs::path folder = layout.Mount / group;
      if (std::optional<std::int64_t> cap = ReadFigure(folder / layout.CapFile)) {
        *cap -= std::max<std::int64_t>(HeldInGroup(folder, layout.HeldFigure) - held, 0);
        lowest = std::min(lowest.value_or(*cap), *cap);
      }
      if (group.empty()) break;
    }
  }
  return lowest;
}

std::int64_t MemoryInUse() {
  // Its second figure is what the process holds in memory, in pages.
  std::int64_t size = 0;
  std::int64_t resident = 0;
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace tarvo
