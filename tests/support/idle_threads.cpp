#include "support/idle_threads.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "base/strings.h"

namespace tarvo {
namespace {

/// Two looks in a row, so that a wake-up handed from one thread to another between them is seen.
constexpr int LOOKS = 2;
/// Enough for any `stat` line.
constexpr std::size_t STAT_BYTES = 1024;

std::mutex restlessMutex;
std::set<pid_t> restless;

bool IsRestless(pid_t thread) {
  const std::lock_guard lock(restlessMutex);
  return restless.contains(thread);
}

/// Running or runnable, or in an uninterruptible wait, which is mostly for the disk.
bool IsBusy(char state) {
  return state == 'R' || state == 'D';
}

/// The threads of this process, each with its `stat` file held open: a look rereads those, which is far
/// cheaper than opening them again, since a wait may look thousands of times.
class ThreadTable {
 public:
  ThreadTable() : folder(opendir("/proc/self/task")) {
    if (!folder) throw std::runtime_error("The threads of this process cannot be read");
  }
  ThreadTable(const ThreadTable&) = delete;
  ThreadTable& operator=(const ThreadTable&) = delete;
  ~ThreadTable() {
    for (const auto& [thread, file] : stats) {
      close(file);
    }
    closedir(folder);
  }

  /// The names of the other threads that are busy now.
  std::vector<std::string> Busy() {
    const std::lock_guard lock(mutex);
    const pid_t self = gettid();
    std::vector<std::string> busy;
    std::set<pid_t> present;
    rewinddir(folder);
    while (const dirent* entry = readdir(folder)) {
      const auto thread = ParseInt(entry->d_name);
      if (!thread) continue;
      present.insert(*thread);
      if (*thread == self || IsRestless(*thread)) continue;
      std::array<char, STAT_BYTES> line{};
      ssize_t length = pread(StatOf(*thread), line.data(), line.size() - 1, 0);
      if (length <= 0) {
        // A file held open for an ended thread whose number a new one has taken.
        Forget(*thread);
        length = pread(StatOf(*thread), line.data(), line.size() - 1, 0);
      }
      // The line is "TID (NAME) STATE ...", and the name may hold parentheses itself.
      const std::string_view text(line.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
      const auto open = text.find('(');
      const auto close = text.rfind(')');
      if (open == std::string_view::npos || close == std::string_view::npos || close + 2 >= text.size())
        continue;  // It has just ended.
      if (IsBusy(text[close + 2]))
        busy.push_back(fmt::format("{} ({})", text.substr(open + 1, close - open - 1), *thread));
    }
    std::erase_if(stats, [&](const auto& entry) {
      const bool isGone = !present.contains(entry.first);
      if (isGone) ::close(entry.second);
      return isGone;
    });
    return busy;
  }

 private:
  void Forget(pid_t thread) {
    if (const auto known = stats.find(thread); known != stats.end()) {
      close(known->second);
      stats.erase(known);
    }
  }

  int StatOf(pid_t thread) {
    const auto [known, isNew] = stats.try_emplace(thread, -1);
    if (isNew)
      known->second = open(fmt::format("/proc/self/task/{}/stat", thread).c_str(), O_RDONLY | O_CLOEXEC);
    return known->second;
  }

  std::mutex mutex;
  DIR* folder;
  std::map<pid_t, int> stats;
};

ThreadTable& Threads() {
  static ThreadTable table;
  return table;
}

}  // namespace

IdleThreads::Restless::Restless() : thread(gettid()) {
  const std::lock_guard lock(restlessMutex);
  restless.insert(thread);
}

IdleThreads::Restless::~Restless() {
  const std::lock_guard lock(restlessMutex);
  restless.erase(thread);
}

std::vector<std::string> IdleThreads::Busy() {
  return Threads().Busy();
}

bool IdleThreads::AreIdle() {
  for (int look = 0; look < LOOKS; ++look) {
    if (!Busy().empty()) return false;
  }
  return true;
}

void IdleThreads::Await(double patience) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience);
  while (!AreIdle()) {
    if (std::chrono::steady_clock::now() > giveUp) {
      throw std::runtime_error(fmt::format("These threads kept busy: {}", Join(Busy(), ", ")));
    }
    std::this_thread::yield();
  }
}

}  // namespace tarvo
