#include "server/storage/database.h"

#include "server/storage/migrations.h"

namespace tarvo {
namespace {

constexpr int MAX_BATCH_SIZE = 64;

}  // namespace

Database::Database(std::filesystem::path databaseFile) : file(std::move(databaseFile)), writer(file) {
  Write(Migrate);
}

void Database::Read(const Work& work) {
  std::unique_ptr<Sql> reader = TakeReader();
  reader->Run("BEGIN");
  std::exception_ptr failure;
  try {
    work(*reader);
  } catch (...) {
    failure = std::current_exception();
  }
  if (reader->InTransaction()) {
    reader->Run("ROLLBACK");
  }
  {
    const std::scoped_lock lock(readerMutex);
    idleReaders.push_back(std::move(reader));
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

void Database::Write(const Work& work) {
  ++waitingWriters;
  std::unique_lock lock(writerMutex);
  --waitingWriters;
  if (!openBatch) {
    writer.Run("BEGIN IMMEDIATE");
    openBatch = std::make_shared<Batch>();
  }
  const std::shared_ptr<Batch> batch = openBatch;
  const std::exception_ptr failure = RunIsolated(work);
  batch->HasChanges |= !failure;

  // The last writer in the queue flushes for all. A refusal waits too: it may rest on an unflushed change.
  if (batch->Failure || waitingWriters == 0 || ++batch->Size == MAX_BATCH_SIZE) {
    SettleBatch();
  }
  batchSettled.wait(lock, [&] { return batch->Settled; });
  if (batch->Failure || failure) {
    std::rethrow_exception(batch->Failure ? batch->Failure : failure);
  }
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
  auto reader = std::make_unique<Sql>(file);
  reader->RunScript("PRAGMA query_only = ON");
  return reader;
}

std::exception_ptr Database::RunIsolated(const Work& work) {
  try {
    writer.Run("SAVEPOINT work");
    work(writer);
    writer.Run("RELEASE work");
    return nullptr;
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    try {
      writer.Run("ROLLBACK TO work");
      writer.Run("RELEASE work");
    } catch (const StorageError&) {
      openBatch->Failure = failure;  // A disk error has taken the whole transaction with it.
    }
    return failure;
  }
}

void Database::SettleBatch() {
  const std::shared_ptr<Batch> batch = std::move(openBatch);
  try {
    if (batch->HasChanges && !batch->Failure) {
      writer.Run("COMMIT");
    }
  } catch (const StorageError&) {
    batch->Failure = std::current_exception();
  }
  batch->Settled = true;
  batchSettled.notify_all();
  if (writer.InTransaction()) {
    writer.Run("ROLLBACK");
  }
}

}  // namespace tarvo
