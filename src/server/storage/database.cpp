#include "server/storage/database.h"

#include <utility>

#include "server/storage/migrations.h"

namespace tarvo {

Database::Database(std::string where) : location(std::move(where)), writer(location) {
  Write(Migrate);
}

void Database::Read(const Work& work) {
  std::unique_ptr<Sql> reader = TakeReader();
  reader->Begin(SqlTransaction::Read);
  std::exception_ptr failure;
  try {
    work(*reader);
  } catch (...) {
    failure = std::current_exception();
  }
  reader->AbandonTransaction();
  {
    const std::scoped_lock lock(readerMutex);
    idleReaders.push_back(std::move(reader));
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

void Database::Write(const Work& work) {
  PendingWrite write{work};
  std::unique_lock lock(writerMutex);
  nextBatch.push_back(&write);
  batchSettled.wait(lock, [&] { return write.Settled || !writerIsBusy; });
  if (!write.Settled) {
    const std::vector<PendingWrite*> batch = std::exchange(nextBatch, {});
    writerIsBusy = true;
    lock.unlock();
    RunBatch(batch);
    lock.lock();
    writerIsBusy = false;
    for (PendingWrite* member : batch)
      member->Settled = true;
    // Woken after the unlock, the waiters need not queue for the lock at once.
    lock.unlock();
    batchSettled.notify_all();
  }
  if (write.Failure) std::rethrow_exception(write.Failure);
}

std::unique_ptr<Sql> Database::TakeReader() {
  {
    const std::scoped_lock lock(readerMutex);
    if (!idleReaders.empty()) {
      std::unique_ptr<Sql> reader = std::move(idleReaders.back());
      idleReaders.pop_back();
      return reader;
    }
  }
  auto reader = std::make_unique<Sql>(location);
  reader->MakeReadOnly();
  return reader;
}

void Database::RunBatch(const std::vector<PendingWrite*>& batch) noexcept {
  try {
    writer.Begin(SqlTransaction::Write);
    bool hasChanges = false;
    for (PendingWrite* write : batch)
      hasChanges |= RunIsolated(*write);
    writer.Run(hasChanges ? SqlText("COMMIT") : SqlText("ROLLBACK"));
  } catch (...) {
    // Refusals fail too: one may rest on a change that is now lost.
    for (PendingWrite* write : batch)
      write->Failure = std::current_exception();
    writer.AbandonTransaction();
  }
}

bool Database::RunIsolated(PendingWrite& write) {
  writer.Run("SAVEPOINT work");
  try {
    write.Run(writer);
  } catch (...) {
    if (!writer.InTransaction()) throw;  // A disk error has taken the whole transaction with it.
    write.Failure = std::current_exception();
    writer.Run("ROLLBACK TO work");
  }
  writer.Run("RELEASE work");
  return !write.Failure;
}

}  // namespace tarvo
