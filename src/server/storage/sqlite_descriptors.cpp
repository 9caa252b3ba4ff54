#include "server/storage/sqlite_descriptors.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace tarvo {
namespace {

using Opening = int (*)(const char*, int, int);
using Closing = int (*)(int);
using FileId = std::pair<dev_t, ino_t>;

Opening systemOpen = nullptr;
Closing systemClose = nullptr;
std::mutex mutex;
/// The files by SQLite's descriptors of them.
std::map<int, FileId> files;

int Open(const char* path, int flags, int mode) {
  const int descriptor = systemOpen(path, flags, mode);
  // A file that this process may not write is only read: a shared memory file is mapped only for reading, and
  // reading a hole is harmless.
  if (descriptor < 0 || (flags & O_ACCMODE) == O_RDONLY) return descriptor;
  struct stat status {};
  if (fstat(descriptor, &status) == 0) {
    const std::scoped_lock lock(mutex);
    files[descriptor] = {status.st_dev, status.st_ino};
  }
  return descriptor;
}

int Close(int descriptor) {
  {
    // Before its number is free for another file.
    const std::scoped_lock lock(mutex);
    files.erase(descriptor);
  }
  return systemClose(descriptor);
}

}  // namespace

void SqliteDescriptors::Install(sqlite3_vfs& system) {
  systemOpen = reinterpret_cast<Opening>(system.xGetSystemCall(&system, "open"));
  systemClose = reinterpret_cast<Closing>(system.xGetSystemCall(&system, "close"));
  system.xSetSystemCall(&system, "open", reinterpret_cast<sqlite3_syscall_ptr>(Open));
  system.xSetSystemCall(&system, "close", reinterpret_cast<sqlite3_syscall_ptr>(Close));
}

int SqliteDescriptors::With(const std::string& path, const std::function<int(int descriptor)>& use) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  // SQLite closes its descriptor only once no connection of this process uses the file, and the caller's
  // does; the lock keeps the number from passing to another file meanwhile all the same.
  const std::scoped_lock lock(mutex);
  for (const auto& [descriptor, file] : files) {
    if (file == FileId{status.st_dev, status.st_ino}) return use(descriptor);
  }
  return 0;
}

}  // namespace tarvo
