#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/sql.h"

namespace tarvo {

/// The server's storage: runs work inside transactions. Any thread but a network thread may call it, since
/// both calls block. Opening it brings the schema up to date. It lies in a SQLite file or, at a
/// `postgresql://` address, on a PostgreSQL server.
class Database {
 public:
  using Work = std::function<void(Sql&)>;

  explicit Database(std::string location);

  /// Runs `work` on one consistent view. Readers wait neither for each other nor for a writer.
  void Read(const Work& work);

  /// Runs `work` all or nothing, and returns once its changes are on disk. An exception undoes them and is
  /// passed on. Writes that arrive together run in order on one of their threads, and share one flush.
  void Write(const Work& work);

 private:
  struct PendingWrite {
    const Work& Run;
    bool Settled = false;
    std::exception_ptr Failure;
  };

  std::unique_ptr<Sql> TakeReader();
  void RunBatch(const std::vector<PendingWrite*>& batch) noexcept;
  /// False when the write failed and was undone. Throws when the whole transaction is lost.
  bool RunIsolated(PendingWrite& write);

  std::string location;

  std::mutex writerMutex;
  std::condition_variable batchSettled;
  std::vector<PendingWrite*> nextBatch;
  bool writerIsBusy = false;
  Sql writer;

  std::mutex readerMutex;
  std::vector<std::unique_ptr<Sql>> idleReaders;
};

}  // namespace tarvo
