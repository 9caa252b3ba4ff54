#include "server/storage/backed_shared_memory.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <cerrno>
#include <string>

#include "server/storage/sqlite_descriptors.h"

namespace tarvo {
namespace {

/// A database file as SQLite sees it: methods of its own, in front of the system's file, which lies just
/// behind it in the same allocation.
struct BackedFile {
  sqlite3_file Base;
  /// The system file's methods, each replaced by one that hands it on, so that SQLite finds the same ones.
  sqlite3_io_methods Methods;
  sqlite3_file* Real;
  /// The database's full path, which SQLite keeps until the file is closed.
  const char* Name;
};

sqlite3_vfs* systemFiles = nullptr;

BackedFile& Of(sqlite3_file* file) {
  return *reinterpret_cast<BackedFile*>(file);
}

/// Hands a call on to the system's file.
template <class Member>
struct Forwarding;

template <class Result, class... Arguments>
struct Forwarding<Result (*sqlite3_io_methods::*)(sqlite3_file*, Arguments...)> {
  template <Result (*sqlite3_io_methods::*Member)(sqlite3_file*, Arguments...)>
  static Result Call(sqlite3_file* file, Arguments... arguments) {
    sqlite3_file* real = Of(file).Real;
    return (real->pMethods->*Member)(real, arguments...);
  }
};

template <auto Member>
void Forward(sqlite3_io_methods& methods) {
  if (methods.*Member != nullptr) methods.*Member = Forwarding<decltype(Member)>::template Call<Member>;
}

/// Gives the first `bytes` of the shared memory file their disk blocks, where the system can. The file is as
/// long as that already, so only its holes are filled.
int Back(const char* database, sqlite3_int64 bytes) {
  int cause = 0;
  const int result = SqliteDescriptors::With(std::string(database) + "-shm", [&](int descriptor) {
    int failed = 0;
    do {
      failed = fallocate(descriptor, 0, 0, bytes);
    } while (failed != 0 && errno == EINTR);
    cause = errno;
    // Where the file system cannot do it, pages are left as SQLite made them.
    return failed == 0 || cause == EOPNOTSUPP ? SQLITE_OK : SQLITE_IOERR_SHMSIZE;
  });
  // SQLite asks the system for the cause of a failed call, as it does of its own.
  if (result != SQLITE_OK) errno = cause;
  return result;
}

int MapBacked(sqlite3_file* file, int region, int regionBytes, int extend, void volatile** memory) {
  const BackedFile& self = Of(file);
  const int result = self.Real->pMethods->xShmMap(self.Real, region, regionBytes, extend, memory);
  // A region that is not there yet and was not asked for maps nothing.
  if (result != SQLITE_OK || *memory == nullptr || self.Name == nullptr) return result;
  const int backed = Back(self.Name, sqlite3_int64{region + 1} * regionBytes);
  // SQLite keeps whatever it is handed, even with a failure, and would write through it later.
  if (backed != SQLITE_OK) *memory = nullptr;
  return backed;
}

sqlite3_io_methods Mirror(const sqlite3_io_methods& real) {
  sqlite3_io_methods methods = real;
  Forward<&sqlite3_io_methods::xClose>(methods);
  Forward<&sqlite3_io_methods::xRead>(methods);
  Forward<&sqlite3_io_methods::xWrite>(methods);
  Forward<&sqlite3_io_methods::xTruncate>(methods);
  Forward<&sqlite3_io_methods::xSync>(methods);
  Forward<&sqlite3_io_methods::xFileSize>(methods);
  Forward<&sqlite3_io_methods::xLock>(methods);
  Forward<&sqlite3_io_methods::xUnlock>(methods);
  Forward<&sqlite3_io_methods::xCheckReservedLock>(methods);
  Forward<&sqlite3_io_methods::xFileControl>(methods);
  Forward<&sqlite3_io_methods::xSectorSize>(methods);
  Forward<&sqlite3_io_methods::xDeviceCharacteristics>(methods);
  if (real.iVersion >= 2 && real.xShmMap != nullptr) methods.xShmMap = MapBacked;
  Forward<&sqlite3_io_methods::xShmLock>(methods);
  Forward<&sqlite3_io_methods::xShmBarrier>(methods);
  Forward<&sqlite3_io_methods::xShmUnmap>(methods);
  if (real.iVersion >= 3) {
    Forward<&sqlite3_io_methods::xFetch>(methods);
    Forward<&sqlite3_io_methods::xUnfetch>(methods);
  }
  return methods;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  // Only a database has a log, and so shared memory; its log and journals are the system's own files.
  if ((flags & SQLITE_OPEN_MAIN_DB) == 0) return systemFiles->xOpen(systemFiles, name, file, flags, outFlags);
  BackedFile& self = Of(file);
  self.Real = reinterpret_cast<sqlite3_file*>(&self + 1);
  self.Real->pMethods = nullptr;
  const int result = systemFiles->xOpen(systemFiles, name, self.Real, flags, outFlags);
  if (self.Real->pMethods == nullptr) {
    // Nothing to close.
    self.Base.pMethods = nullptr;
    return result;
  }
  self.Methods = Mirror(*self.Real->pMethods);
  self.Name = name;
  self.Base.pMethods = &self.Methods;
  return result;
}

}  // namespace

void BackedSharedMemory::Install() {
  static sqlite3_vfs backed = [] {
    systemFiles = sqlite3_vfs_find(nullptr);
    // The system's calls stay as they are, given what they keep of their own.
    sqlite3_vfs files = *systemFiles;
    files.zName = "tarvo-backed";
    files.pNext = nullptr;
    files.szOsFile = static_cast<int>(sizeof(BackedFile)) + systemFiles->szOsFile;
    files.xOpen = Open;
    // Before any file opens, so that none is missed.
    SqliteDescriptors::Install(*systemFiles);
    return files;
  }();
  static const int installed = sqlite3_vfs_register(&backed, /*makeDflt=*/1);
  (void)installed;
}

}  // namespace tarvo
