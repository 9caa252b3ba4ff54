#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/storage/sql.h"

namespace tarvo {

/// The server's storage: runs work inside transactions. Any thread but a network thread may call it, since
/// both calls block. Opening it brings the schema up to date.
class Database {
 public:
  using Work = std::function<void(Sql&)>;

  explicit Database(std::filesystem::path file);

  /// Runs `work` on one consistent view. Readers wait neither for each other nor for a writer.
  void Read(const Work& work);

  /// Runs `work` all or nothing, and returns once its changes are on disk. An exception undoes them and is
  /// passed on. Writers run one at a time, and those that arrive together share one flush.
  void Write(const Work& work);

 private:
  /// The writes that the next flush makes durable.
  struct Batch {
    int Size = 0;
    /// False while all were refused, which leaves nothing to flush.
    bool HasChanges = false;
    bool Settled = false;
    std::exception_ptr Failure;
  };

  std::unique_ptr<Sql> TakeReader();
  std::exception_ptr RunIsolated(const Work& work);
  void SettleBatch();

  std::filesystem::path file;

  std::mutex writerMutex;
  std::condition_variable batchSettled;
  std::atomic<int> waitingWriters = 0;
  Sql writer;
  std::shared_ptr<Batch> openBatch;

  std::mutex readerMutex;
  std::vector<std::unique_ptr<Sql>> idleReaders;
};

}  // namespace tarvo
