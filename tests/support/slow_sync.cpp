// Loaded into a program before its own libraries, makes each flush of one file to disk take long, as it does
// on a disk that other programs keep busy:
//   TARVO_SLOW_SYNC_FILE          the file's name, without its folder
//   TARVO_SLOW_SYNC_MILLISECONDS  what each flush of it waits before it starts
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

using Flush = int (*)(int);

void WaitBeforeFlushOf(int descriptor) {
  const char* name = std::getenv("TARVO_SLOW_SYNC_FILE");
  const char* milliseconds = std::getenv("TARVO_SLOW_SYNC_MILLISECONDS");
  if (!name || !milliseconds) return;
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t length = readlink(link.c_str(), path, sizeof path);
  if (length <= 0) return;
  const std::string_view file(path, length);
  if (file.substr(file.rfind('/') + 1) != name) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(milliseconds)));
}

Flush Next(const char* name) {
  return reinterpret_cast<Flush>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int descriptor) {
  static const Flush next = Next("fsync");
  WaitBeforeFlushOf(descriptor);
  return next(descriptor);
}

extern "C" int fdatasync(int descriptor) {
  static const Flush next = Next("fdatasync");
  WaitBeforeFlushOf(descriptor);
  return next(descriptor);
}
